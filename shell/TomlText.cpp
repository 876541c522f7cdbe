#include "shell/TomlText.h"

#include "shell/TomlNoThrow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

namespace shell::toml_text {

namespace {

// The lines of the text, without their '\n' (a '\r' stays, as the parser reads it).
std::vector<std::string_view> SplitLines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    return lines;
}

std::string_view TrimStart(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string Trim(std::string_view s) {
    s = TrimStart(s);
    const std::size_t last = s.find_last_not_of(" \t\r");
    return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
}

bool IsBareKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// A line that opens a statement of its own: a table header or `bare.key =`. Inside a list that
// was never closed it starts the next statement rather than going on with the list.
bool LooksLikeStatement(std::string_view line) {
    line = TrimStart(line);
    if (line.empty()) {
        return false;
    }
    if (line[0] == '[') {
        std::size_t i = 1;
        while (i < line.size() && (line[i] == '[' || line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t end = i;
        while (end < line.size() && IsBareKeyChar(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(i, end - i);
        const bool letter = !word.empty() && !(word[0] >= '0' && word[0] <= '9') && word[0] != '-';
        return letter && word != "true" && word != "false" && word != "inf" && word != "nan";
    }
    std::size_t i = 0;
    bool key = false;
    while (i < line.size() &&
           (IsBareKeyChar(line[i]) || line[i] == '.' || line[i] == ' ' || line[i] == '\t')) {
        key = key || IsBareKeyChar(line[i]);
        ++i;
    }
    return key && i < line.size() && line[i] == '=';
}

// One statement of the file: a table header, or a `key = value` that may run over several
// lines (a list, a multi-line string).
struct Statement {
    std::size_t first = 0;
    std::size_t last = 0; // the lines first..last
    bool header = false;
    int depth = 0; // how deep its value sits in tables and lists
};

// Reads the text's statements without parsing them: where each begins and ends, and how deep it
// nests. One pass over the characters.
class Splitter {
  public:
    explicit Splitter(const std::vector<std::string_view>& lines) : lines_(lines) {}

    std::vector<Statement> Split() {
        std::vector<Statement> out;
        std::size_t i = 0;
        while (i < lines_.size()) {
            std::string_view line = TrimStart(lines_[i]);
            if (i == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                line.remove_prefix(3); // a byte-order mark
            }
            if (line.empty() || line[0] == '#' || line[0] == '\r') {
                ++i;
                continue;
            }
            Statement s;
            s.first = i;
            if (line[0] == '[') {
                s.header = true;
                s.last = i;
                headerDepth_ = HeaderDepth(line);
                s.depth = headerDepth_;
            } else {
                s.last = KeyValueEnd(i, &s.depth);
            }
            out.push_back(s);
            i = s.last + 1;
        }
        return out;
    }

  private:
    enum class In { Code, Basic, Literal, MultiBasic, MultiLiteral };

    static int HeaderDepth(std::string_view line) {
        int depth = 1;
        std::size_t i = 1;
        if (i < line.size() && line[i] == '[') {
            ++depth; // a list of tables, then the table
        }
        char quote = 0;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (quote != 0) {
                if (c == '\\' && quote == '"') {
                    ++i;
                } else if (c == quote) {
                    quote = 0;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '.') {
                ++depth;
            } else if (c == ']' || c == '#') {
                break;
            }
        }
        return depth;
    }

    // The last line of the key = value starting at line `first`.
    std::size_t KeyValueEnd(std::size_t first, int* maxDepth) {
        In in = In::Code;
        // Open lists ('[') and inline tables ('{'), each with the dots of the key being read
        // in it; the statement itself is the bottom entry.
        std::vector<std::pair<char, int>> open{{'=', 0}};
        bool inKey = true;
        int keyDots = 0; // all the dots in the keys of the open levels
        for (std::size_t l = first; l < lines_.size(); ++l) {
            const std::string_view line = lines_[l];
            if (l > first && in == In::Code && LooksLikeStatement(line)) {
                return l - 1;
            }
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char c = line[i];
                switch (in) {
                case In::Basic:
                    if (c == '\\') {
                        ++i;
                    } else if (c == '"') {
                        in = In::Code;
                    }
                    continue;
                case In::Literal:
                    if (c == '\'') {
                        in = In::Code;
                    }
                    continue;
                case In::MultiBasic:
                    if (c == '\\') {
                        ++i;
                    } else if (line.compare(i, 3, "\"\"\"") == 0) {
                        in = In::Code;
                        i += 2;
                    }
                    continue;
                case In::MultiLiteral:
                    if (line.compare(i, 3, "'''") == 0) {
                        in = In::Code;
                        i += 2;
                    }
                    continue;
                case In::Code:
                    break;
                }
                if (c == '#') {
                    break;
                }
                if (c == '"' || c == '\'') {
                    const bool multi = line.compare(i, 3, std::string(3, c)) == 0;
                    in = c == '"' ? (multi ? In::MultiBasic : In::Basic)
                                  : (multi ? In::MultiLiteral : In::Literal);
                    i += multi ? 2 : 0;
                } else if (inKey && c == '.') {
                    ++open.back().second;
                    ++keyDots;
                } else if (inKey && c == '=') {
                    inKey = false;
                    *maxDepth = std::max(*maxDepth, Depth(open.size(), keyDots));
                } else if (c == '[' || c == '{') {
                    open.emplace_back(c, 0);
                    inKey = c == '{';
                    *maxDepth = std::max(*maxDepth, Depth(open.size(), keyDots));
                } else if ((c == ']' || c == '}') && open.size() > 1) {
                    keyDots -= open.back().second;
                    open.pop_back();
                    inKey = false;
                } else if (c == ',' && open.back().first == '{') {
                    keyDots -= open.back().second;
                    open.back().second = 0;
                    inKey = true;
                }
            }
            // A one-line string ends with its line, closed or not.
            if (in == In::Basic || in == In::Literal) {
                in = In::Code;
            }
            if (in == In::Code && open.size() == 1) {
                return l;
            }
        }
        return lines_.size() - 1;
    }

    int Depth(std::size_t levels, int keyDots) const {
        return headerDepth_ + static_cast<int>(levels) + keyDots;
    }

    const std::vector<std::string_view>& lines_;
    int headerDepth_ = 0;
};

// The shape of what has been read so far, to find the statements the parser would refuse in
// the company of the others (a key given twice, a table defined twice) with its own words:
// the same checks as toml++'s, on names and kinds alone.
struct Shape {
    toml::node_type type = toml::node_type::table;
    bool inlineTable = false;
    bool implicit = false;  // made on the way to a header's table
    bool dotted = false;    // made by a dotted key
    bool tableList = false; // [[list]]: the children are its last table's
    bool listOfTables = false;
    std::map<std::string, std::unique_ptr<Shape>, std::less<>> children;

    Shape* Add(const std::string& key) {
        auto& child = children[key];
        child = std::make_unique<Shape>();
        return child.get();
    }
    Shape* Find(const std::string& key) {
        const auto it = children.find(key);
        return it == children.end() ? nullptr : it->second.get();
    }
    bool IsTable() const { return type == toml::node_type::table; }
};

std::string TypeName(toml::node_type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

// The keys a statement parsed alone names, outermost first: [a.b] gives a, b.
std::vector<std::string> KeyPath(const toml::table& root, const toml::node** leaf) {
    std::vector<std::string> path;
    const toml::table* table = &root;
    while (table->size() == 1) {
        // The iterator holds the pair it points at: it must outlive the names.
        const auto only = table->begin();
        path.emplace_back(only->first.str());
        *leaf = &only->second;
        const toml::table* next = only->second.as_table();
        if (next == nullptr || next->is_inline() || next->size() != 1) {
            break;
        }
        table = next;
    }
    return path;
}

// Header [path] or [[path]]; "" and the new current table, or the parser's complaint.
std::string TakeHeader(Shape& root, const std::vector<std::string>& path, bool list,
                       const std::string& raw, Shape** current) {
    Shape* parent = &root;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Shape* p = parent->Find(path[i]);
        if (p == nullptr) {
            parent = parent->Add(path[i]);
            parent->implicit = true;
        } else if (p->IsTable()) {
            if (p->inlineTable) {
                return "cannot insert '" + raw + "' into existing inline table";
            }
            parent = p;
        } else if (p->tableList) {
            parent = p;
        } else {
            return "cannot redefine existing " + TypeName(p->type) + " '" + raw + "' as " +
                   (list ? "array-of-tables" : "table");
        }
    }
    Shape* p = parent->Find(path.back());
    if (p == nullptr) {
        p = parent->Add(path.back());
        if (list) {
            p->type = toml::node_type::array;
            p->tableList = p->listOfTables = true;
        }
        *current = p;
        return "";
    }
    if (list && p->tableList) {
        p->children.clear(); // a new table in the list
        *current = p;
        return "";
    }
    if (!list && p->IsTable() && p->implicit) {
        const bool tablesOnly =
            std::all_of(p->children.begin(), p->children.end(), [](const auto& child) {
                return child.second->IsTable() || child.second->listOfTables;
            });
        if (tablesOnly) {
            p->implicit = false;
            *current = p;
            return "";
        }
    }
    if (!list && p->IsTable()) {
        return "cannot redefine existing table '" + raw + "'";
    }
    return "cannot redefine existing " + TypeName(p->type) + " '" + raw + "' as " +
           (list ? "array-of-tables" : "table");
}

// key = value under `table`; "" or the parser's complaint.
std::string TakeKeyValue(Shape* table, const std::vector<std::string>& path,
                         const toml::node& value, const std::string& raw) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Shape* p = table->Find(path[i]);
        if (p == nullptr) {
            table = table->Add(path[i]);
            table->dotted = true;
        } else if (p->IsTable() && !p->inlineTable && (p->dotted || p->implicit)) {
            table = p;
        } else {
            return "cannot redefine existing " + TypeName(p->type) + " as dotted key-value pair";
        }
    }
    if (Shape* p = table->Find(path.back()); p != nullptr) {
        return "cannot redefine existing " + TypeName(p->type) + " '" + raw + "'";
    }
    Shape* leaf = table->Add(path.back());
    leaf->type = value.type();
    leaf->inlineTable = value.is_table();
    leaf->listOfTables = value.is_array_of_tables();
    return "";
}

// The raw key of a statement as the parser names it: the text of a header between its
// brackets, or before a key's '='.
std::string RawKey(std::string_view line, bool header) {
    line = TrimStart(line);
    if (header) {
        const std::size_t open = line.find_first_not_of("[ \t");
        std::size_t close = line.find(']', open);
        return Trim(line.substr(open, close == std::string_view::npos ? close : close - open));
    }
    return Trim(line.substr(0, line.find('=')));
}

constexpr int kMostDepth = 64;
// When the parser still refuses the text put together from the statements it read on their
// own, it is asked again without each line it stops at, this many times at most.
constexpr int kMostRetries = 16;

std::string Join(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last) {
    std::string joined;
    for (std::size_t i = first; i <= last; ++i) {
        joined.append(lines[i]);
        joined += '\n';
    }
    return joined;
}

// The parser's table of Unicode whitespace has holes: for some characters outside ASCII
// (U+00A1 to U+0499, U+2C4E to U+3047, U+FB26 to U+FEFE, with a few exceptions) its whitespace
// test reaches code the compiler was told can never run, which is undefined behaviour. No entry
// of ours holds such a character, so each one becomes '?' before the parser sees the text: in a
// comment that changes nothing, anywhere else the line is broken and left out with a warning.
bool ParserTrap(char32_t c) {
    if (c < 0xA0 || c > 0xFEFF || c == 0xA0 || c == 0x3000 || c == 0xFEFF) {
        return false;
    }
    const auto block = (static_cast<std::uint64_t>(c) - 0xA0u) / 0x3FAu;
    // The blocks the parser's table answers for; the rest fall through its switch.
    const bool answered = ((std::uint64_t{1} << block) & 0x7FFFFFFFFFFFF75Eull) != 0;
    return !answered && block != 5 && block != 7;
}

std::string WithoutParserTraps(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                                                     : 0;
        char32_t c = length == 2 ? lead & 0x1Fu : lead & 0x0Fu;
        bool whole = length > 1 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        if (whole && ParserTrap(c)) {
            out += '?';
            i += length;
            continue;
        }
        // ASCII, four-byte sequences and broken ones go to the parser as they are.
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace

toml::table ParseLeniently(const std::string& original, const std::string& name,
                           std::vector<std::string>* warnings) {
    const std::string text = WithoutParserTraps(original);
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::vector<Statement> statements = Splitter(lines).Split();
    // Deep nesting is refused before the parser sees it: tables inside tables thousands deep
    // overflow the stack of a parser that recurses.
    for (const Statement& s : statements) {
        if (s.depth > kMostDepth) {
            warnings->push_back(name + ":" + std::to_string(s.first + 1) +
                                ": tables nested more than " + std::to_string(kMostDepth) +
                                " deep; nothing is read, every entry keeps its default");
            return {};
        }
    }
    try {
        return toml::parse(text, name);
    } catch (const toml::parse_error&) {
    }

    // Each statement is parsed on its own, and checked against those before it, once: a
    // broken one is left out (a broken header with the entries under it), and the rest is
    // parsed as a whole, with the lines left out blank so the line numbers stay.
    std::vector<bool> kept(lines.size(), true);
    Shape shape;
    Shape* current = &shape;
    bool underBrokenHeader = false;
    for (const Statement& s : statements) {
        if (underBrokenHeader && !s.header) {
            std::fill(kept.begin() + static_cast<std::ptrdiff_t>(s.first),
                      kept.begin() + static_cast<std::ptrdiff_t>(s.last) + 1, false);
            continue;
        }
        underBrokenHeader = false;
        std::size_t line = s.first + 1;
        std::string why;
        toml::table alone;
        std::size_t at = 0;
        if (!TryParse(Join(lines, s.first, s.last), name, &alone, &at, &why)) {
            line = std::min<std::size_t>(s.first + std::max<std::size_t>(at, 1), s.last + 1);
        } else {
            const toml::node* leaf = nullptr;
            const std::vector<std::string> path = KeyPath(alone, &leaf);
            const std::string raw = RawKey(lines[s.first], s.header);
            if (path.empty() || leaf == nullptr) {
                why = "expected a key or a table";
            } else if (s.header) {
                why = TakeHeader(shape, path, leaf->is_array(), raw, &current);
                why = why.empty() ? why : "Error while parsing table header: " + why;
            } else {
                why = TakeKeyValue(current, path, *leaf, raw);
                why = why.empty() ? why : "Error while parsing key-value pair: " + why;
            }
        }
        if (why.empty()) {
            continue;
        }
        warnings->push_back(name + ":" + std::to_string(line) + ": " + why +
                            (s.header ? "; the table is left out" : "; the line is left out"));
        std::fill(kept.begin() + static_cast<std::ptrdiff_t>(s.first),
                  kept.begin() + static_cast<std::ptrdiff_t>(s.last) + 1, false);
        underBrokenHeader = s.header;
    }

    std::vector<std::string_view> rest = lines;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!kept[i]) {
            rest[i] = {};
        }
    }
    for (int attempt = 0; attempt <= kMostRetries; ++attempt) {
        try {
            return toml::parse(rest.empty() ? std::string() : Join(rest, 0, rest.size() - 1), name);
        } catch (const toml::parse_error& e) {
            const auto line = static_cast<std::size_t>(e.source().begin.line);
            if (line < 1 || line > rest.size() || rest[line - 1].empty()) {
                warnings->push_back(name + ":" + std::to_string(line) + ": " +
                                    std::string(e.description()));
                break;
            }
            warnings->push_back(name + ":" + std::to_string(line) + ": " +
                                std::string(e.description()) + "; the line is left out");
            rest[line - 1] = {};
        }
    }
    warnings->push_back(name + ": nothing could be read; every entry keeps its default");
    return {};
}

std::string Where(const std::string& name, const toml::node& node) {
    return name + ":" + std::to_string(node.source().begin.line) + ": ";
}

std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

} // namespace shell::toml_text
