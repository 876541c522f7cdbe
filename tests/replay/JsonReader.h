// A strict little JSON reader for checking the replay trace: objects keep their key order and
// numbers keep their text, so a test sees the line exactly as written.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Turns a JSON text into a tree of values by recursive descent and refuses text with anything left
// over. Parse sets a reader at the start, ReadValue picks a method by the next character, and
// objects and arrays call ReadValue again for their contents. The methods share one position that
// is not put back on failure, so a failed parse can leave the value half filled. The type of a
// value tells whether its text, items or members count.
struct JsonValue {
    enum Type { Null, Number, String, Array, Object };
    Type type = Null;
    std::string text; // a number's text, or a string's decoded bytes
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // With a repeated key the first member wins. A missing key gives null, and the pointer holds
    // only while `members` is unchanged.
    const JsonValue* Find(const std::string& key) const {
        for (const auto& member : members) {
            if (member.first == key) {
                return &member.second;
            }
        }
        return nullptr;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& member : members) {
            keys.push_back(member.first);
        }
        return keys;
    }
    // stoll stops at the first character that does not fit, so "1.5" gives 1; text without a
    // leading number throws.
    long long Int() const { return std::stoll(text); }
};

class JsonReader {
  public:
    // True when `text` is exactly one JSON value (no white space, as the trace writes it).
    static bool Parse(const std::string& text, JsonValue& value) {
        JsonReader reader(text);
        return reader.ReadValue(value) && reader.pos_ == text.size();
    }

  private:
    explicit JsonReader(const std::string& text) : s_(text) {}

    // Moves on only when the character matches, so it also serves to test for optional parts.
    bool Eat(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Digits() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }

    bool ReadValue(JsonValue& value) {
        if (pos_ >= s_.size()) {
            return false;
        }
        const char c = s_[pos_];
        if (c == '{') {
            return ReadObject(value);
        }
        if (c == '[') {
            return ReadArray(value);
        }
        if (c == '"') {
            value.type = JsonValue::String;
            return ReadString(value.text);
        }
        // Near the end of the text compare sees fewer than four characters and reports a
        // difference instead of reading past it.
        if (s_.compare(pos_, 4, "null") == 0) {
            pos_ += 4;
            value.type = JsonValue::Null;
            return true;
        }
        // Words such as true and false end here and fail, as they start with neither a digit nor a
        // minus.
        return ReadNumber(value);
    }

    bool ReadObject(JsonValue& value) {
        value.type = JsonValue::Object;
        Eat('{');
        if (Eat('}')) {
            return true;
        }
        // After a comma another member must follow, so {"a":1,} fails when ReadString meets the
        // brace.
        do {
            std::string key;
            JsonValue member;
            if (!ReadString(key) || !Eat(':') || !ReadValue(member)) {
                return false;
            }
            value.members.emplace_back(key, member);
        } while (Eat(','));
        return Eat('}');
    }

    bool ReadArray(JsonValue& value) {
        value.type = JsonValue::Array;
        Eat('[');
        if (Eat(']')) {
            return true;
        }
        do {
            JsonValue item;
            if (!ReadValue(item)) {
                return false;
            }
            value.items.push_back(item);
        } while (Eat(','));
        return Eat(']');
    }

    bool ReadString(std::string& out) {
        if (!Eat('"')) {
            return false;
        }
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) {
                return false;
            }
            const char e = s_[pos_++];
            if (e == 'u') {
                if (pos_ + 4 > s_.size()) {
                    return false;
                }
                const unsigned long code = std::stoul(s_.substr(pos_, 4), nullptr, 16);
                pos_ += 4;
                if (code > 0xFF) {
                    return false; // the trace escapes single bytes only
                }
                out += static_cast<char>(code); // a byte that is not UTF-8 comes back as is
            } else if (e == '"' || e == '\\' || e == '/') {
                out += e;
            } else {
                return false;
            }
        }
        return false;
    }

    bool ReadNumber(JsonValue& value) {
        const std::size_t start = pos_;
        Eat('-');
        // A leading zero stands alone: "01" takes the 0 and leaves the 1, which the caller then
        // rejects.
        if (!Eat('0') && !Digits()) {
            return false;
        }
        if (Eat('.') && !Digits()) {
            return false;
        }
        if (Eat('e') || Eat('E')) {
            if (!Eat('+')) {
                Eat('-');
            }
            if (!Digits()) {
                return false;
            }
        }
        value.type = JsonValue::Number;
        value.text = s_.substr(start, pos_ - start);
        return true;
    }

    // A reference, not a copy: the text has to outlive the reader, as it does within Parse.
    const std::string& s_;
    std::size_t pos_ = 0;
};
