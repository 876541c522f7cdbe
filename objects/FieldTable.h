// Fields described once. A table lists the fields of a struct as rows: each field's name, how to
// reach it, the limit a saved value of it is held to, and where a frame snapshot shows it. What
// copies, saves, reads back, checks or shows the struct walks its table, so a field with a row is
// in all of them and cannot be forgotten in one.
//
//     inline constexpr auto kItemFields = fields::Table(
//         VELK_SHOWN_AS(type, itemType, ItemType)); // shown as the snapshot's `itemType`
//
// A row is written with one of the macros below: `member` is a name such as `rate` or a path such
// as `input.keys`, `limit` the name of a member function of whoever checks saved values
// (scene/StateBytes.cpp's context), called with the struct that holds the field. Copying and
// showing need no limit, so a table can be used where no checker is known.
//
// A field is a bool, a 32- or 64-bit whole number, a float, an enumeration, a std::string, or a
// std::array of one of those.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

namespace fields {

// The lowest and highest value a field (each element of an array field) may take.
template <class T> struct Range {
    T low;
    T high;
};

// The `shown` of a row that no snapshot shows.
struct NotShown {};

template <class At, class Limit, class Shown> struct Row {
    const char* name;
    At at;       // at(owner): the field, const in a const owner
    Limit limit; // limit(checker, owner): what the field may hold
    Shown shown; // shown(snapshot): where the snapshot shows it; or NotShown
};

template <class At, class Limit, class Shown>
constexpr Row<At, Limit, Shown> MakeRow(const char* name, At at, Limit limit, Shown shown) {
    return {name, at, limit, shown};
}

template <class... Rows> constexpr std::tuple<Rows...> Table(Rows... rows) {
    return std::tuple<Rows...>(rows...);
}

// Calls `f` with each row of `table`, in order.
template <class Table, class F> void ForEach(const Table& table, F&& f) {
    std::apply([&f](const auto&... row) { (f(row), ...); }, table);
}

template <class Row> constexpr bool kShown = !std::is_same_v<decltype(Row::shown), NotShown>;

// The element of a field: the field itself, or what its array holds.
template <class T> struct Element {
    using Type = T;
    static constexpr std::size_t kCount = 1;
    template <class F> static decltype(auto) At(F& field, std::size_t) { return field; }
};
template <class T, std::size_t N> struct Element<std::array<T, N>> {
    using Type = T;
    static constexpr std::size_t kCount = N;
    template <class F> static decltype(auto) At(F& field, std::size_t i) { return field[i]; }
};
// The element type of the field a row reaches in an `Owner`.
template <class Row, class Owner>
using FieldOf = std::remove_cv_t<
    std::remove_reference_t<decltype(std::declval<const Row&>().at(std::declval<Owner&>()))>>;

// Every field of `table` from `from` into `to` (which may be of a class derived from `from`'s).
template <class Table, class From, class To>
void Copy(const Table& table, const From& from, To& to) {
    ForEach(table, [&](const auto& row) { row.at(to) = row.at(from); });
}

// Whether every field of `table` is the same in `a` and in `b`.
template <class Table, class Owner> bool Same(const Table& table, const Owner& a, const Owner& b) {
    bool same = true;
    ForEach(table, [&](const auto& row) { same = same && row.at(a) == row.at(b); });
    return same;
}

// The fields of `table` that a snapshot shows, from `owner` into `snapshot`.
template <class Table, class Owner, class Snapshot>
void Show(const Table& table, const Owner& owner, Snapshot& snapshot) {
    ForEach(table, [&](const auto& row) {
        if constexpr (kShown<std::decay_t<decltype(row)>>) {
            row.shown(snapshot) = row.at(owner);
        }
    });
}

// The fields of `table` that a snapshot shows, emptied in `snapshot` (an object of another kind
// has none of them). A string keeps its buffer.
template <class Table, class Snapshot> void Unshow(const Table& table, Snapshot& snapshot) {
    ForEach(table, [&](const auto& row) {
        if constexpr (kShown<std::decay_t<decltype(row)>>) {
            auto& value = row.shown(snapshot);
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                value.clear();
            } else {
                value = {};
            }
        }
    });
}

} // namespace fields

// clang-format off
// A member's name cannot be put in parentheses after the dot.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VELK_FIELD_ROW(member, limit, shown)                                                       \
    fields::MakeRow(                                                                               \
        #member, [](auto& o) -> auto& { return o.member; },                                        \
        [](const auto& checker, const auto& o) { return checker.limit(o); }, shown)
// clang-format on
// Saved, copied and checked, but not shown.
#define VELK_KEPT(member, limit) VELK_FIELD_ROW(member, limit, fields::NotShown{})
// ... and shown as the snapshot's field of the same name (or path).
#define VELK_SHOWN(member, limit)                                                                  \
    VELK_FIELD_ROW(                                                                                \
        member, limit, [](auto& s) -> auto& { return s.member; })
// ... and shown as the snapshot's `shownAs`.
#define VELK_SHOWN_AS(member, shownAs, limit)                                                      \
    VELK_FIELD_ROW(                                                                                \
        member, limit, [](auto& s) -> auto& { return s.shownAs; })
// NOLINTEND(bugprone-macro-parentheses)
