// Saved fields, written, read back and checked by the tables of objects/FieldTable.h: each field
// in its row's order, in the machine's own byte order (a bool as one byte, 0 or 1; a string as its
// 32-bit length, then its bytes). Each value is held to its row's limit, a function of the
// checker (the game's data and what has been read so far) and of the struct that holds it: the
// lowest and highest value each element may take (a float must also be finite), or for a string
// the names it may be.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "objects/FieldTable.h"

namespace savetable {

template <class T> using SRange = fields::Range<T>;

// What a string field may hold: one of `names`; one longer than `longest` is not even read.
struct SNames {
    const std::vector<std::string_view>* names;
    std::size_t longest;
    const char* unknown; // what a name that is none of them is not ("no enemy of ...")
};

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

inline std::string Show(bool value) {
    return value ? "1" : "0";
}
inline std::string Show(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
template <class T> std::string Show(T value) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return std::to_string(value);
    }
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

template <class Field> std::string ElementName(const char* name, std::size_t index) {
    if (fields::Element<Field>::kCount == 1) {
        return name;
    }
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// "" when `value` is within `range`; else "name is V, must be L to H".
template <class T>
std::string Problem(const std::string& name, const T& value, const SRange<T>& range) {
    if (Within(value, range)) {
        return std::string();
    }
    return name + " is " + Show(value) + ", must be " + ShowRange(range);
}
inline std::string Problem(const std::string&, const std::string& value, const SNames& names) {
    for (const std::string_view known : *names.names) {
        if (known == value) {
            return std::string();
        }
    }
    return "\"" + value + "\" is " + names.unknown;
}
inline std::string Problem(const std::string& name, const std::string& value,
                           const std::string& exact) {
    return value == exact ? std::string()
                          : name + " is \"" + value + "\", must be \"" + exact + "\"";
}

template <class Table, class Owner>
void WriteFields(ByteWriter& w, const Table& table, const Owner& owner) {
    fields::ForEach(table, [&](const auto& row) {
        const auto& value = row.at(owner);
        using Field = fields::FieldOf<decltype(row), const Owner>;
        if constexpr (std::is_same_v<Field, std::string>) {
            w.PutString(value);
        } else {
            for (std::size_t i = 0; i < fields::Element<Field>::kCount; ++i) {
                w.Put(fields::Element<Field>::At(value, i));
            }
        }
    });
}

// False when the bytes end first (`why` empty), or a flag is neither 0 nor 1 or a string longer
// than its limit allows (`why` names it). The limits of strings are asked of `checker`.
template <class Table, class Checker, class Owner>
bool ReadFields(ByteReader& r, const Table& table, const Checker& checker, Owner& o,
                std::string& why) {
    why.clear();
    bool ok = true;
    fields::ForEach(table, [&](const auto& row) {
        if (!ok) {
            return;
        }
        auto& value = row.at(o);
        using Field = fields::FieldOf<decltype(row), Owner>;
        if constexpr (std::is_same_v<Field, std::string>) {
            bool tooLong = false;
            ok = r.GetString(value, row.limit(checker, o).longest, tooLong);
            if (tooLong) {
                why = "a name longer than any the game knows";
            }
        } else {
            using Element = typename fields::Element<Field>::Type;
            for (std::size_t i = 0; i < fields::Element<Field>::kCount && ok; ++i) {
                auto& element = fields::Element<Field>::At(value, i);
                if constexpr (std::is_same_v<Element, bool>) {
                    std::uint8_t byte = 0;
                    ok = r.Get(byte);
                    if (ok && byte > 1) {
                        why = ElementName<Field>(row.name, i) + " is " + Show(byte) +
                              ", a flag is 0 or 1";
                        ok = false;
                    }
                    element = byte == 1;
                } else {
                    ok = r.Get(element);
                }
            }
        }
    });
    return ok;
}

// "" when every field is within its limit; else the first that is not, as "name is V, must be
// L to H". With `exact`, each field must equal the same field of `*exact` instead.
template <class Table, class Checker, class Owner>
std::string CheckFields(const Table& table, const Checker& checker, const Owner& owner,
                        const Owner* exact = nullptr) {
    std::string why;
    fields::ForEach(table, [&](const auto& row) {
        if (!why.empty()) {
            return;
        }
        const auto& value = row.at(owner);
        using Field = fields::FieldOf<decltype(row), const Owner>;
        if constexpr (std::is_same_v<Field, std::string>) {
            why = exact != nullptr ? Problem(row.name, value, row.at(*exact))
                                   : Problem(row.name, value, row.limit(checker, owner));
        } else {
            using Element = typename fields::Element<Field>::Type;
            const SRange<Element> limit = row.limit(checker, owner);
            for (std::size_t i = 0; i < fields::Element<Field>::kCount && why.empty(); ++i) {
                SRange<Element> range = limit;
                if (exact != nullptr) {
                    range.low = range.high = fields::Element<Field>::At(row.at(*exact), i);
                }
                why = Problem(ElementName<Field>(row.name, i),
                              static_cast<Element>(fields::Element<Field>::At(value, i)), range);
            }
        }
    });
    return why;
}

} // namespace savetable
