// Saved fields described once. A table per struct lists each field with its name, how to reach it
// and what it may hold; the same table writes the field, reads it back, checks it and copies it,
// so writing and reading cannot drift apart and no field is read without its limit.
//
//     constexpr SaveField<Context, TrackClock> kTrackFields[] = {
//         VELK_SAVED(TrackClock, Context, std::uint32_t, rate, TrackRate), ...};
//
// A field is a bool (one byte, 0 or 1), a 32- or 64-bit whole number, a float, or a std::array of
// one of those, written in the machine's own byte order. Its limit is a function of the context
// (the game's data and what has been read so far) and of the struct that holds it, giving the
// lowest and highest value each element may take; a float must also be finite.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace savetable {

template <class T> struct SRange {
    T low;
    T high;
};

// The element of a field: the field itself, or what its array holds.
template <class T> struct SElement {
    using Type = T;
    static constexpr std::size_t kCount = 1;
    static T& At(T& field, std::size_t) { return field; }
};
template <class T, std::size_t N> struct SElement<std::array<T, N>> {
    using Type = T;
    static constexpr std::size_t kCount = N;
    static T& At(std::array<T, N>& field, std::size_t i) { return field[i]; }
};

template <class Context, class Owner, class T> struct SAccess {
    T& (*at)(Owner&);
    SRange<typename SElement<T>::Type> (*limit)(const Context&, const Owner&);
};

// The arrays are those of the game's state: six key counts and four random words.
template <class Context, class Owner> struct SaveField {
    const char* name;
    std::variant<SAccess<Context, Owner, bool>, SAccess<Context, Owner, std::int32_t>,
                 SAccess<Context, Owner, std::uint32_t>, SAccess<Context, Owner, std::uint64_t>,
                 SAccess<Context, Owner, float>,
                 SAccess<Context, Owner, std::array<std::int32_t, 6>>,
                 SAccess<Context, Owner, std::array<std::uint64_t, 4>>>
        access;
};

// A table row: `member` of `Owner` (a name such as `rate`, or a path such as `input.keys`), of
// type `Type` exactly, within `limit`.
// clang-format off
#define VELK_SAVED(Owner, Context, Type, member, limit)                                            \
    savetable::SaveField<Context, Owner> {                                                         \
        #member, savetable::SAccess<Context, Owner, Type> {                                        \
            [](Owner& o) -> Type& { return o.member; }, limit                                      \
        }                                                                                          \
    }
// clang-format on

class ByteWriter {
  public:
    template <class T> void Put(T value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        if constexpr (std::is_same<T, bool>::value) {
            out.push_back(static_cast<unsigned char>(value ? 1 : 0));
        } else {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            out.insert(out.end(), bytes, bytes + sizeof value);
        }
    }
    void PutString(const std::string& text) {
        Put(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    std::vector<unsigned char> out;
};

// Reads values in turn; a read past the end fails and leaves the value alone.
class ByteReader {
  public:
    explicit ByteReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    template <class T> bool Get(T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        if (Left() < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    // A string of at most `longest` bytes; false when cut short, or longer (`tooLong` set).
    bool GetString(std::string& text, std::size_t longest, bool& tooLong) {
        std::uint32_t size = 0;
        tooLong = false;
        if (!Get(size)) {
            return false;
        }
        if (size > longest) {
            tooLong = true;
            return false;
        }
        if (Left() < size) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t At() const { return at_; }

  private:
    const std::vector<unsigned char>& bytes_;
    std::size_t at_ = 0;
};

// The struct a table is used on: deduced from the table alone, so that a derived class's object
// passes as its base.
template <class T> struct SOwner { using Type = T; };
template <class T> using OwnerOf = typename SOwner<T>::Type;

inline std::string Show(bool value) {
    return value ? "1" : "0";
}
inline std::string Show(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
template <class T> std::string Show(T value) {
    return std::to_string(value);
}

template <class T> bool Within(T value, const SRange<T>& range) {
    return !(value < range.low) && !(range.high < value); // NaN is within nothing below
}
inline bool Within(float value, const SRange<float>& range) {
    return std::isfinite(value) && value >= range.low && value <= range.high;
}

template <class T> std::string ShowRange(const SRange<T>& range) {
    if (!(range.low < range.high) && !(range.high < range.low)) {
        return Show(range.low);
    }
    return Show(range.low) + " to " + Show(range.high);
}

template <class T> std::string ElementName(const char* name, std::size_t index) {
    if (SElement<T>::kCount == 1) {
        return name;
    }
    return std::string(name) + "[" + std::to_string(index) + "]";
}

template <class Context, class Owner, std::size_t N>
void WriteFields(ByteWriter& w, const SaveField<Context, Owner> (&table)[N],
                 const OwnerOf<Owner>& owner) {
    // The accessors name fields for reading and writing alike; writing only reads through them.
    auto& o = const_cast<Owner&>(owner);
    for (const auto& field : table) {
        std::visit(
            [&](const auto& access) {
                auto& value = access.at(o);
                using Field = std::remove_reference_t<decltype(value)>;
                for (std::size_t i = 0; i < SElement<Field>::kCount; ++i) {
                    w.Put(SElement<Field>::At(value, i));
                }
            },
            field.access);
    }
}

// False when the bytes end first (`why` empty) or a flag is neither 0 nor 1 (`why` names it).
template <class Context, class Owner, std::size_t N>
bool ReadFields(ByteReader& r, const SaveField<Context, Owner> (&table)[N], OwnerOf<Owner>& o,
                std::string& why) {
    why.clear();
    for (const auto& field : table) {
        const bool ok = std::visit(
            [&](const auto& access) {
                auto& value = access.at(o);
                using Field = std::remove_reference_t<decltype(value)>;
                using Element = typename SElement<Field>::Type;
                for (std::size_t i = 0; i < SElement<Field>::kCount; ++i) {
                    Element& element = SElement<Field>::At(value, i);
                    if constexpr (std::is_same<Element, bool>::value) {
                        std::uint8_t byte = 0;
                        if (!r.Get(byte)) {
                            return false;
                        }
                        if (byte > 1) {
                            why = ElementName<Field>(field.name, i) + " is " + Show(byte) +
                                  ", a flag is 0 or 1";
                            return false;
                        }
                        element = byte == 1;
                    } else if (!r.Get(element)) {
                        return false;
                    }
                }
                return true;
            },
            field.access);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// "" when every field is within its limit; else the first that is not, as "name is V, must be
// L to H". With `exact`, each field must equal the same field of `*exact` instead.
template <class Context, class Owner, std::size_t N>
std::string CheckFields(const SaveField<Context, Owner> (&table)[N], const Context& context,
                        const OwnerOf<Owner>& owner, const OwnerOf<Owner>* exact = nullptr) {
    auto& o = const_cast<Owner&>(owner); // read only, as in WriteFields
    for (const auto& field : table) {
        std::string why = std::visit(
            [&](const auto& access) -> std::string {
                auto& value = access.at(o);
                using Field = std::remove_reference_t<decltype(value)>;
                using Element = typename SElement<Field>::Type;
                const SRange<Element> limit = access.limit(context, owner);
                for (std::size_t i = 0; i < SElement<Field>::kCount; ++i) {
                    const Element element = SElement<Field>::At(value, i);
                    SRange<Element> range = limit;
                    if (exact != nullptr) {
                        auto& model = access.at(const_cast<Owner&>(*exact));
                        range.low = range.high = SElement<Field>::At(model, i);
                    }
                    if (!Within(element, range)) {
                        return ElementName<Field>(field.name, i) + " is " + Show(element) +
                               ", must be " + ShowRange(range);
                    }
                }
                return std::string();
            },
            field.access);
        if (!why.empty()) {
            return why;
        }
    }
    return std::string();
}

template <class Context, class Owner, std::size_t N>
void CopyFields(const SaveField<Context, Owner> (&table)[N], const OwnerOf<Owner>& from,
                OwnerOf<Owner>& to) {
    for (const auto& field : table) {
        std::visit([&](const auto& access) { access.at(to) = access.at(const_cast<Owner&>(from)); },
                   field.access);
    }
}

} // namespace savetable
