/*
 * Reads, writes, compares and merges the player's settings, driven by the rows of SettingRows(): a
 * row gives an entry's section, key, kind and limits, and how to get and set it. Key and pad
 * bindings are stored apart from those accessors and go through BindingSection, which gives both
 * the same reading and clash rules. Parsing starts from the defaults and overwrites only what it
 * can accept, so each refused entry ends as a warning and a usable value. SettingsFile remembers
 * in before_ what this game last loaded or saved, and Save uses it to put only this game's changes
 * over the file on disk. Load should therefore come before the first Save.
 */
#include "shell/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "shell/SettingsTable.h"
#include "shell/TomlText.h"
#include "shell/UserFiles.h"

namespace shell {

namespace {

using toml_text::Where;

// A TOML string: the key names hold a backslash ("\\") but no quote or control character.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A single backslash becomes two, so the TOML reader gives back the same one-character
        // name.
        out += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    }
    return out + "\"";
}

// ["Left", "A"]: keys by the names the Settings menu shows.
std::string KeysValue(const std::vector<int>& codes) {
    std::string out = "[";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += (i != 0 ? ", " : "") + Quoted(KeyName(codes[i]));
    }
    return out + "]";
}

std::string ButtonsValue(const std::vector<int>& buttons) {
    std::string out = "[";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Button names go in as they are, without the escaping that Quoted does for key names.
        out += (i != 0 ? ", \"" : "\"") +
               std::string(PadButtonName(static_cast<PadButton>(buttons[i]))) + "\"";
    }
    return out + "]";
}

bool IsNumberWord(const char* word) {
    // Only the first character counts: "2" is a number word, "fit" is not. ChoiceValue and
    // ReadValue must both use this test, or a choice could be written in a form that is not read
    // back.
    return *word >= '0' && *word <= '9';
}

// A choice as the file writes it: 2, "fit".
std::string ChoiceValue(const SettingChoice& choice) {
    // A number word stays bare so that TOML reads it as an integer; other words are quoted.
    return IsNumberWord(choice.word) ? choice.word : "\"" + std::string(choice.word) + "\"";
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// A row's value as the file writes it.
std::string Value(const SettingRow& row, const Settings& s) {
    switch (row.kind) {
    case SettingKind::Keys:
        return KeysValue(s.bindings.keys[static_cast<std::size_t>(row.action)]);
    case SettingKind::Buttons:
        return ButtonsValue(s.bindings.pad[static_cast<std::size_t>(row.action)]);
    case SettingKind::Number:
        return std::to_string(row.get(s));
    case SettingKind::Toggle:
        return Bool(row.get(s) != 0);
    case SettingKind::Choice:
        break;
    }
    const SettingChoice* choice = row.FindChoice(row.get(s));
    // A value that matches no choice is written as the first one, so the file stays readable. A
    // Choice row therefore needs at least one choice.
    return ChoiceValue(choice != nullptr ? *choice : row.choices[0]);
}

using ReadCode = bool (*)(const toml::node&, int*, std::string*);

// One or two codes (or none, where `mayBeEmpty`), none twice; `read` turns an element into a
// code or explains why not.
bool ReadCodes(const toml::node& value, bool mayBeEmpty, const std::string& example,
               std::vector<int>* codes, std::string* why, ReadCode read) {
    const toml::array* list = value.as_array();
    if (list == nullptr) {
        *why = "expected a list such as " + example;
        return false;
    }
    // The limits are checked before any element is read, so a list that is too long is refused
    // whole and not cut short.
    if ((list->empty() && !mayBeEmpty) || list->size() > kMaxCodesPerAction) {
        *why = mayBeEmpty ? "takes none, one or two" : "takes one or two";
        return false;
    }
    // The codes are gathered here first, so *codes is untouched when a later element fails.
    std::vector<int> out;
    for (const toml::node& element : *list) {
        int code = 0;
        if (!read(element, &code, why)) {
            return false;
        }
        // Codes are compared, not spellings: "Z" and "z", or a name and its own scan code, are the
        // same key twice.
        if (std::find(out.begin(), out.end(), code) != out.end()) {
            *why = "names the same one twice";
            return false;
        }
        out.push_back(code);
    }
    *codes = out;
    return true;
}

// A key by its name, in any case; or by its scan code, as files written before names were.
bool ReadKey(const toml::node& element, int* code, std::string* why) {
    // An element is a string or an integer or neither, so at most one of these two is set.
    const auto name = element.value_exact<std::string>();
    const auto number = element.value_exact<std::int64_t>();
    int key = 0;
    if (name && !KeyFromName(*name, &key)) {
        *why = "no key is named " + Quoted(*name);
        return false;
    }
    if (!name && !number) {
        *why = "a key is a name such as \"Z\" or \"Left Ctrl\"";
        return false;
    }
    if (number) {
        // The range is tested on the 64-bit number first; a huge one cast to int could turn into
        // some valid scan code.
        if (*number < 0 || *number > 0xFF || !IsKnownKey(static_cast<int>(*number))) {
            *why = "no key has the scan code " + std::to_string(*number);
            return false;
        }
        key = static_cast<int>(*number);
    }
    // Comes after both branches, so a reserved key is refused by name and by scan code alike.
    if (IsReservedKey(key)) {
        *why = ReservedKeyReason(key);
        return false;
    }
    *code = key;
    return true;
}

bool ReadButton(const toml::node& element, int* code, std::string* why) {
    const auto value = element.value<std::string>();
    PadButton button{};
    if (!value || !PadButtonFromName(*value, &button)) {
        *why = "a button is one of south, east, west, north, left_shoulder, right_shoulder";
        return false;
    }
    *code = static_cast<int>(button);
    return true;
}

static_assert(kActionCount == kPadActionCount, "the keys' and the pad's codes alike");
using Codes = std::array<std::vector<int>, kActionCount>;

// The keys' or the pad's entries: their rows, and how the file writes and reads a code.
struct BindingSection {
    std::string name; // "keys", "pad"
    // The index is the action's number, not the row's place in the settings table.
    std::array<const SettingRow*, kActionCount> rows{};
    std::string noun;    // "key", "button"
    std::string example; // a list as the file writes it
    ReadCode read;
    std::string (*format)(const std::vector<int>&);

    // Only pad actions can do without a button; an empty list of keys is always refused.
    bool MayBeEmpty(std::size_t a) const {
        return rows[a]->kind == SettingKind::Buttons &&
               ActionMayBeEmpty(static_cast<PadAction>(rows[a]->action));
    }
    std::string Entry(std::size_t a) const { return name + "." + rows[a]->key; }
};

BindingSection MakeBindingSection(SettingKind kind, const char* name, const char* noun,
                                  const char* example, ReadCode read,
                                  std::string (*format)(const std::vector<int>&)) {
    BindingSection section{name, {}, noun, example, read, format};
    // Each action needs a row of this kind: the slots start as null, and ReadBindingEntries looks
    // at r->key in them without a test. The pointers lead into SettingRows(), so that table has to
    // stay in place.
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = SettingRows()[i];
        if (row.kind == kind) {
            section.rows[static_cast<std::size_t>(row.action)] = &row;
        }
    }
    return section;
}

// Reads the section's entries into `codes`, each on its own; where[a] is the entry that set a's.
void ReadBindingEntries(const toml::table& table, const BindingSection& b, const Codes& defaults,
                        Codes& codes, std::array<const toml::node*, kActionCount>& where,
                        const std::string& file, std::vector<std::string>* warnings) {
    for (const auto& [key, value] : table) {
        const std::string_view keyName = key.str(); // a lambda may not capture a binding in C++17
        const auto row = std::find_if(b.rows.begin(), b.rows.end(),
                                      [&](const SettingRow* r) { return keyName == r->key; });
        if (row == b.rows.end()) {
            warnings->push_back(Where(file, value) + "unknown entry " + b.name + "." +
                                std::string(keyName) + "; left out");
            continue;
        }
        // The place in rows is the action's number, so the same index serves codes, defaults and
        // where.
        const auto a = static_cast<std::size_t>(row - b.rows.begin());
        std::string why;
        std::vector<int> read;
        // On failure codes[a] keeps what it came with, which is the default when ParseSettings
        // calls, and where[a] stays null as if the file had not named the entry.
        if (!ReadCodes(value, b.MayBeEmpty(a), b.example, &read, &why, b.read)) {
            warnings->push_back(Where(file, value) + b.Entry(a) + ": " + why + "; using " +
                                (*row)->key + " = " + b.format(defaults[a]));
            continue;
        }
        codes[a] = read;
        where[a] = &value;
    }
}

// When two actions claim one code, the later entry goes back to its default, and if defaults
// still clash the whole section does. An action that may be empty gives way instead: it keeps
// its default less the codes the actions before it hold, without a word when the file did not
// name it (a file from before it existed, whose player gave its button to another action).
void SettleClashes(const BindingSection& b, const Codes& defaults, Codes& codes,
                   const std::array<const toml::node*, kActionCount>& where,
                   const std::string& file, std::vector<std::string>* warnings) {
    // Looks only at actions with lower numbers, because those are already settled when the loop
    // below reaches a.
    const auto heldBefore = [&codes](std::size_t a, int c) {
        for (std::size_t other = 0; other < a; ++other) {
            if (std::find(codes[other].begin(), codes[other].end(), c) != codes[other].end()) {
                return true;
            }
        }
        return false;
    };
    // Returns the first lower action that shares a code with a, or a itself when there is none; a
    // is never its own rival, so it can stand for no clash.
    const auto clashWith = [&codes](std::size_t a) {
        for (std::size_t other = 0; other < a; ++other) {
            for (int c : codes[a]) {
                if (std::find(codes[other].begin(), codes[other].end(), c) != codes[other].end()) {
                    return other;
                }
            }
        }
        return a;
    };
    // Goes up by action number, so "later" means the higher action and not the lower line in the
    // file. Each one is tested against neighbours that have their final codes for this pass.
    for (std::size_t a = 0; a < codes.size(); ++a) {
        const std::size_t other = clashWith(a);
        if (other == a) {
            continue;
        }
        std::vector<int> fallback = defaults[a];
        // Taking out the codes held before leaves nothing to clash with lower actions, though the
        // list may end up empty. Other actions get their plain default, which can still clash.
        if (b.MayBeEmpty(a)) {
            fallback.erase(std::remove_if(fallback.begin(), fallback.end(),
                                          [&](int c) { return heldBefore(a, c); }),
                           fallback.end());
        }
        if (where[a] != nullptr || !b.MayBeEmpty(a)) {
            // An entry the file did not name has no line to point at, so the warning gives the
            // file name alone.
            const std::string at = where[a] != nullptr ? Where(file, *where[a]) : file + ": ";
            warnings->push_back(at + b.Entry(a) + " shares a " + b.noun + " with " +
                                b.Entry(other) + "; using " + b.rows[a]->key + " = " +
                                b.format(fallback));
        }
        codes[a] = fallback;
    }
    // A second pass is needed because a default may be taken. If the file gives action 0 the
    // default key of action 1 and leaves action 1 out, action 1 falls back to that same key and
    // the two still clash.
    for (std::size_t a = 0; a < codes.size(); ++a) {
        if (clashWith(a) != a) {
            warnings->push_back(file + ": the " + b.name +
                                " still clash; every one keeps its default");
            // Every entry of the section is given up, good ones included. The return keeps it to
            // one warning.
            codes = defaults;
            return;
        }
    }
}

void ReadBindingTable(const toml::table& table, const BindingSection& b, const Codes& defaults,
                      Codes& codes, const std::string& file, std::vector<std::string>* warnings) {
    // All null at first, which SettleClashes reads as not named in the file.
    std::array<const toml::node*, kActionCount> where{};
    ReadBindingEntries(table, b, defaults, codes, where, file, warnings);
    SettleClashes(b, defaults, codes, where, file, warnings);
}

// "1, 2, 3, 4 or \"fit\"": a choice's words as the file writes them.
std::string ChoiceWords(const SettingRow& row) {
    std::string out;
    for (std::size_t i = 0; i < row.choiceCount; ++i) {
        // Five choices get three commas and then " or " before the last; two get only " or ".
        out += i == 0 ? "" : i + 1 == row.choiceCount ? " or " : ", ";
        out += ChoiceValue(row.choices[i]);
    }
    return out;
}

// The value of a Number, Toggle or Choice entry; false when the node holds none the row takes.
bool ReadValue(const SettingRow& row, const toml::node& value, int* out) {
    const auto number = value.value_exact<std::int64_t>();
    switch (row.kind) {
    case SettingKind::Number:
        // Both ends count as allowed. The comparison is made in 64 bits, so the cast after it
        // cannot change the number.
        if (number && *number >= row.low && *number <= row.high) {
            *out = static_cast<int>(*number);
            return true;
        }
        return false;
    case SettingKind::Toggle:
        // Only a real true or false is taken; 1 and "true" in quotes are refused.
        if (const auto b = value.value_exact<bool>()) {
            *out = *b ? 1 : 0;
            return true;
        }
        return false;
    default:
        break;
    }
    const auto word = value.value_exact<std::string>();
    for (std::size_t i = 0; i < row.choiceCount; ++i) {
        const SettingChoice& choice = row.choices[i];
        // A number word is matched as an integer turned to text, so 2 fits the word "2" but the
        // string "2" in quotes does not.
        const bool match = IsNumberWord(choice.word)
                               ? number && std::to_string(*number) == choice.word
                               : word && *word == choice.word;
        if (match) {
            *out = choice.value;
            return true;
        }
    }
    // *out has not been written on this path, so the caller keeps the old value.
    return false;
}

// Why a value was not taken, and what is used instead.
std::string Refusal(const SettingRow& row, const Settings& s) {
    // Value shows what s holds now. A refused entry has not been set, so while parsing that is the
    // default.
    switch (row.kind) {
    case SettingKind::Number:
        return "expected a whole number from " + std::to_string(row.low) + " to " +
               std::to_string(row.high) + "; using " + Value(row, s);
    case SettingKind::Toggle:
        return "expected true or false; using " + Value(row, s);
    default:
        return "expected " + ChoiceWords(row) + "; using " + Value(row, s);
    }
}

// The Number, Toggle and Choice entries of one table of the file.
void ReadValues(const toml::table& table, const std::string& section, Settings& s,
                const std::string& file, std::vector<std::string>* warnings) {
    for (const auto& [key, value] : table) {
        const std::string entry = section + "." + std::string(key.str());
        const SettingRow* row = nullptr;
        for (int i = 0; i < kSettingCount && row == nullptr; ++i) {
            const SettingRow& r = SettingRows()[i];
            // Rows for keys and buttons are passed over, as their get and set do not apply here.
            // The section is compared too, so two sections may use the same key for different
            // settings.
            row = !r.Binding() && section == r.section && key.str() == r.key ? &r : nullptr;
        }
        int read = 0;
        if (row == nullptr) {
            warnings->push_back(Where(file, value) + "unknown entry " + entry + "; left out");
        } else if (ReadValue(*row, value, &read)) {
            row->set(s, read);
        } else {
            warnings->push_back(Where(file, value) + entry + ": " + Refusal(*row, s));
        }
    }
}

bool IsSection(const std::string& name) {
    for (int i = 0; i < kSectionCount; ++i) {
        if (name == SettingSections()[i].name) {
            return true;
        }
    }
    return false;
}

constexpr const char* kFileHeader =
    "# Velkaronde settings.\n"
    "#\n"
    "# The game writes this file whenever a setting changes in its Settings menu. You may\n"
    "# also edit it while the game is not running: a line the game cannot read is named in\n"
    "# a warning at start-up and that entry keeps its default. Delete the file to go back\n"
    "# to every default.\n";

} // namespace

Settings::Settings() {
    // The rows hold the defaults of everything but the bindings, which start from their own
    // constructor. A setting without a row gets no value here.
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = SettingRows()[i];
        if (!row.Binding()) {
            row.set(*this, row.fallback);
        }
    }
}

bool Settings::operator==(const Settings& o) const {
    // Compares through the rows, so a field with no row makes no difference to equality.
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = SettingRows()[i];
        if (!row.Binding() && row.get(*this) != row.get(o)) {
            return false;
        }
    }
    return bindings == o.bindings;
}

int LargestWindowScale(int roomWidth, int roomHeight) {
    int scale = kMaxScale;
    // In a room of 1920 by 1080, scale 3 is wide enough but needs 1440 lines, so it drops to 2,
    // which is 1280 by 960. A room smaller than 640 by 480 still gives 1.
    while (scale > 1 && (640 * scale > roomWidth || 480 * scale > roomHeight)) {
        --scale;
    }
    return scale;
}

Settings FirstStartSettings(int roomWidth, int roomHeight) {
    Settings settings;
    settings.scale = LargestWindowScale(roomWidth, roomHeight);
    return settings;
}

Settings ParseSettings(const std::string& text, const std::string& name,
                       std::vector<std::string>* warnings) {
    Settings s;
    const Bindings defaults;
    // Built once and shared by later calls; neither section holds anything from the file being
    // read.
    static const auto keys = MakeBindingSection(
        SettingKind::Keys, "keys", "key", "[\"Z\"] or [\"Z\", \"Space\"]", ReadKey, KeysValue);
    static const auto pad =
        MakeBindingSection(SettingKind::Buttons, "pad", "button",
                           "[\"south\"] or [\"west\", \"east\"]", ReadButton, ButtonsValue);
    const toml::table root = toml_text::ParseLeniently(text, name, warnings);
    for (const auto& [key, node] : root) {
        const std::string section(key.str());
        const toml::table* table = node.as_table();
        // A known name with a plain value in place of a table is turned down in the same way as an
        // unknown name.
        if (table == nullptr || !IsSection(section)) {
            warnings->push_back(Where(name, node) + "unknown entry " + section + "; left out");
        } else if (section == keys.name) {
            // Clashes are settled within one section only. A section the file lacks is never
            // visited and keeps its defaults.
            ReadBindingTable(*table, keys, defaults.keys, s.bindings.keys, name, warnings);
        } else if (section == pad.name) {
            ReadBindingTable(*table, pad, defaults.pad, s.bindings.pad, name, warnings);
        } else {
            ReadValues(*table, section, s, name, warnings);
        }
    }
    return s;
}

std::string SettingsText(const Settings& s) {
    std::string t = kFileHeader;
    for (int i = 0; i < kSectionCount; ++i) {
        const SettingSection& section = SettingSections()[i];
        // The section's comment goes in unchanged, so it must bring its own # signs and line end.
        t += "\n[" + std::string(section.name) + "]\n" + section.comment;
        // The whole table is searched for each section, so its rows need not be grouped; within a
        // section they keep the table's order.
        for (int r = 0; r < kSettingCount; ++r) {
            const SettingRow& row = SettingRows()[r];
            // The string_view makes this compare the text and not two pointers.
            if (std::string_view(row.section) != section.name) {
                continue;
            }
            const std::string comment = row.comment;
            t += std::string(row.key) + " = " + Value(row, s) +
                 (comment.empty() ? "" : "  # " + comment) + "\n";
        }
    }
    return t;
}

LoadedSettings LoadSettings(const std::string& path) {
    LoadedSettings loaded;
    std::string text;
    int err = 0;
    std::string problem;
    if (!ReadWholeFile(path, &text, &err, kMostPlayerFileBytes, &problem)) {
        // A missing file is no fault and gives no warning. StartSettings depends on this to tell a
        // first start from a file that could not be read.
        if (err != ENOENT) {
            loaded.warnings.push_back(path + ": cannot be read (" + problem +
                                      "); every entry keeps its default");
        }
        return loaded;
    }
    loaded.found = true;
    loaded.settings = ParseSettings(text, path, &loaded.warnings);
    return loaded;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string* error) {
    return WriteFileAtomically(path, SettingsText(settings), error);
}

Settings MergeChanges(const Settings& onDisk, const Settings& before, const Settings& now) {
    Settings out = onDisk;
    // Keys are taken over as one set, even when a single action changed. Mixing them with the set
    // on disk could put one key on two actions.
    if (now.bindings.keys != before.bindings.keys) {
        out.bindings.keys = now.bindings.keys;
    }
    if (now.bindings.pad != before.bindings.pad) {
        out.bindings.pad = now.bindings.pad;
    }
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = SettingRows()[i];
        // If a value was 2 before and is 2 now, a 3 on disk stays. If it is 4 now, 4 goes in,
        // whatever the disk holds.
        if (!row.Binding() && row.get(now) != row.get(before)) {
            row.set(out, row.get(now));
        }
    }
    return out;
}

LoadedSettings SettingsFile::Load() {
    LoadedSettings loaded = LoadSettings(path_);
    // The base that Save compares with. When the file is missing or unreadable this is the
    // defaults.
    before_ = loaded.settings;
    return loaded;
}

bool SettingsFile::Save(const Settings& now, std::string* error, Settings* written) {
    const std::filesystem::path path(path_);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Covers both the read and the write below, so another game that takes this lock cannot save
    // in between and have its change lost.
    const FolderLock lock(path.parent_path().string());
    // The file as another game may have left it; its warnings were given at the start (a
    // broken entry is written back as its default, as in any save).
    const Settings merged = MergeChanges(LoadSettings(path_).settings, before_, now);
    if (!SaveSettings(path_, merged, error)) {
        // before_ stays as it was, so the next Save still sees these changes and tries them again.
        return false;
    }
    // This has to be now and not merged. Say the disk had scale 3 from another game while this one
    // has 2: with 3 as the base, the next Save would take 2 for a change made here and undo the
    // other game's.
    before_ = now;
    // The merged settings can differ from now, so a caller that wants the file's contents must
    // take them from here.
    if (written != nullptr) {
        *written = merged;
    }
    return true;
}

std::string SettingsPath(const std::string& configFolder) {
    return configFolder + "/settings.toml";
}

LoadedSettings StartSettings(const std::string& configFolder, int desktopWidth, int desktopHeight) {
    // With no folder to keep a file in, the defaults are used and nothing is written.
    if (configFolder.empty()) {
        return {};
    }
    const std::string path = SettingsPath(configFolder);
    LoadedSettings loaded = LoadSettings(path);
    // A file that exists but cannot be read has found false and a warning. Returning here keeps it
    // from being overwritten with first-start settings.
    if (loaded.found || !loaded.warnings.empty()) {
        return loaded;
    }
    loaded.settings = FirstStartSettings(desktopWidth, desktopHeight);
    std::string error;
    // The chosen settings are still returned when the write fails; only the warning is added.
    if (!SaveSettings(path, loaded.settings, &error)) {
        loaded.warnings.push_back(error + "; the settings will not be kept");
    }
    return loaded;
}

} // namespace shell
