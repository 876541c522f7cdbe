#include "shell/TomlText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace shell::toml_text {

namespace {

// Lines the parser stopped at are left out this many times at most; the next stop cuts the
// file there. Each stop costs a parse or two of the whole text, so the time stays in
// proportion to the file.
constexpr int kMostLeftOut = 8;
// A line with more dots than this is left out before the parser sees it: a key or table header
// nested thousands deep overflows the stack (the parser limits lists and inline tables itself).
constexpr int kMostDots = 64;
// The table a broken header's entries go into, dropped afterwards: no player names a table so.
constexpr const char* kLeftOutTable = "(left out)";

std::string_view TrimStart(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

bool IsBlankOrComment(std::string_view line) {
    line = TrimStart(line);
    return line.empty() || line[0] == '#' || line[0] == '\r';
}

bool IsBareKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// A line that opens a statement of its own: a table header, or `key =` (bare, dotted or quoted
// keys). A list element on a line of its own ("[1, 2],", "[true]") is none.
bool LooksLikeStatement(std::string_view line) {
    line = TrimStart(line);
    if (line.empty()) {
        return false;
    }
    if (line[0] == '[') {
        const std::size_t start = line.find_first_not_of("[ \t");
        if (start == std::string_view::npos) {
            return false;
        }
        std::size_t end = start;
        while (end < line.size() && IsBareKeyChar(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(start, end - start);
        if (word.empty()) {
            return line[start] == '"' || line[start] == '\'';
        }
        const bool letter = !(word[0] >= '0' && word[0] <= '9') && word[0] != '-';
        return letter && word != "true" && word != "false" && word != "inf" && word != "nan";
    }
    char quote = 0;
    for (const char c : line) {
        if (quote != 0) {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            return true;
        } else if (!IsBareKeyChar(c) && c != '.' && c != ' ' && c != '\t') {
            return false;
        }
    }
    return false;
}

bool IsHeader(std::string_view line) {
    return LooksLikeStatement(line) && TrimStart(line)[0] == '[';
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

// Where the parser stopped: a line (from 1) and its words.
struct Stop {
    std::size_t line = 0;
    std::string why;
};

// toml++ reports a failure by exception on the desktop and by its result in the web build.
bool Parse(const std::string& text, const std::string& name, toml::table* table, Stop* stop) {
#if TOML_EXCEPTIONS
    try {
        *table = toml::parse(std::string_view(text), std::string_view(name));
        return true;
    } catch (const toml::parse_error& e) {
        stop->line = e.source().begin.line;
        stop->why = std::string(e.description());
        return false;
    }
#else
    toml::parse_result result = toml::parse(std::string_view(text), std::string_view(name));
    if (result) {
        *table = std::move(result).table();
        return true;
    }
    stop->line = result.error().source().begin.line;
    stop->why = std::string(result.error().description());
    return false;
#endif
}

// The lines left out (1..last), and why, for the warning.
struct LeftOut {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string why;
};

// The text as lines, parsed again and again with the lines it stops at left out: blank, or a
// broken table header as a header of kLeftOutTable, which takes the entries under it along.
class LenientReader {
  public:
    LenientReader(const std::string& text, const std::string& name,
                  std::vector<std::string>* warnings)
        : text_(WithoutParserTraps(text)), name_(name), warnings_(warnings) {
        std::size_t start = 0;
        while (start < text_.size()) {
            const std::size_t end = std::min(text_.find('\n', start), text_.size());
            lines_.emplace_back(text_.data() + start, end - start);
            start = end + 1;
        }
        kept_.assign(lines_.size(), true);
    }

    toml::table Read();

  private:
    std::string Text(std::size_t lines) const;
    bool Kept(std::size_t line) const { return kept_[line - 1]; }
    std::string_view Line(std::size_t line) const { return lines_[line - 1]; }
    bool FindDeepLine(LeftOut* out) const;
    bool Locate(const Stop& stop, LeftOut* out) const;
    void Leave(const LeftOut& out);
    toml::table Cut(const LeftOut& at);
    void Prune(toml::table& table) const;
    toml::table Finish(toml::table table) const {
        table.erase(kLeftOutTable);
        Prune(table);
        return table;
    }
    bool CoversLeftOut(const toml::source_region& region) const;
    std::string Warning(const LeftOut& at, const std::string& what) const {
        return name_ + ":" + std::to_string(at.first) + ": " + at.why + "; " + what;
    }

    std::string text_;
    const std::string& name_;
    std::vector<std::string>* warnings_;
    std::vector<std::string_view> lines_;
    std::vector<bool> kept_;
    std::vector<std::size_t> standIns_; // lines holding kLeftOutTable's header
    int leftOut_ = 0;
};

// The first `lines` lines, those left out blank or a stand-in header, every line number kept.
std::string LenientReader::Text(std::size_t lines) const {
    std::string out;
    out.reserve(text_.size() + 1);
    const std::string standIn = std::string("[[\"") + kLeftOutTable + "\"]]";
    for (std::size_t line = 1; line <= lines; ++line) {
        if (Kept(line)) {
            out.append(Line(line));
        } else if (std::binary_search(standIns_.begin(), standIns_.end(), line)) {
            out += standIn;
        }
        out += '\n';
    }
    return out;
}

bool LenientReader::FindDeepLine(LeftOut* out) const {
    for (std::size_t line = 1; line <= lines_.size(); ++line) {
        const std::string_view text = Line(line);
        if (Kept(line) && !IsBlankOrComment(text) &&
            std::count(text.begin(), text.end(), '.') > kMostDots) {
            *out = {line, line, "nested more than " + std::to_string(kMostDots) + " deep"};
            return true;
        }
    }
    return false;
}

// The lines to leave out for a stop. The parser stops at the line in fault, but for a value
// left open (a list, a string) it stops further down, at the end of the text or at the next
// entry, and for a header in conflict at the line after it: there the text before the stop does
// not parse either, and the lines from the entry above the stop are left out.
bool LenientReader::Locate(const Stop& stop, LeftOut* out) const {
    std::size_t line = std::min(std::max<std::size_t>(stop.line, 1), lines_.size());
    while (line >= 1 && (!Kept(line) || TrimStart(Line(line)).empty())) {
        --line; // the end of the text, or a line already left out: what came before it
    }
    if (line < 1) {
        return false;
    }
    *out = {line, line, stop.why};
    const bool end = stop.why.find("end-of-file") != std::string::npos;
    const auto entryAbove = [this](std::size_t from) {
        while (from >= 1 && !(Kept(from) && LooksLikeStatement(Line(from)))) {
            --from;
        }
        return from;
    };
    if (end) {
        // Open at the end of the text: from the entry it began with.
        const std::size_t first = entryAbove(line);
        *out = {first < 1 ? line : first, line, "not closed by the end of the file"};
        return true;
    }
    toml::table before;
    Stop above;
    if (line == 1 || !(LooksLikeStatement(Line(line)) || IsBlankOrComment(Line(line))) ||
        Parse(Text(line - 1), name_, &before, &above)) {
        return true;
    }
    const std::size_t first = entryAbove(line - 1);
    if (first >= 1) {
        const bool open = above.why.find("end-of-file") != std::string::npos;
        *out = {first, line - 1,
                open ? "not closed before line " + std::to_string(line) : above.why};
    }
    return true;
}

void LenientReader::Leave(const LeftOut& out) {
    const bool header = IsHeader(Line(out.first));
    std::string what = header ? "the table is left out" : "the line is left out";
    if (out.last > out.first) {
        what = "lines " + std::to_string(out.first) + " to " + std::to_string(out.last) +
               " are left out";
    }
    warnings_->push_back(Warning(out, what));
    std::fill(kept_.begin() + static_cast<std::ptrdiff_t>(out.first - 1),
              kept_.begin() + static_cast<std::ptrdiff_t>(out.last), false);
    if (header) {
        standIns_.insert(std::upper_bound(standIns_.begin(), standIns_.end(), out.first),
                         out.first);
    }
    ++leftOut_;
}

// Too many stops: what comes before this one is read, the rest of the file is not.
toml::table LenientReader::Cut(const LeftOut& at) {
    toml::table table;
    Stop stop;
    if (!Parse(Text(at.first - 1), name_, &table, &stop)) {
        warnings_->push_back(Warning(at, "nothing is read, every entry keeps its default"));
        return {};
    }
    warnings_->push_back(Warning(at, "this line and the rest of the file are not read, their "
                                     "entries keep their defaults"));
    return Finish(std::move(table));
}

bool LenientReader::CoversLeftOut(const toml::source_region& region) const {
    for (std::size_t line = region.begin.line; line <= region.end.line && line <= lines_.size();
         ++line) {
        if (line >= 1 && !Kept(line)) {
            return true;
        }
    }
    return false;
}

// Drops the entries under a broken header, and every value the parser read across a line left
// out (a list that lost an element keeps its default as a whole).
void LenientReader::Prune(toml::table& table) const {
    for (auto it = table.begin(); it != table.end();) {
        toml::node& value = it->second;
        toml::table* inner = value.as_table();
        toml::array* list = value.as_array();
        if (inner != nullptr && !inner->is_inline()) {
            Prune(*inner); // a [header] table, or one made by a dotted key
        } else if (list != nullptr && value.is_array_of_tables() &&
                   !list->front().as_table()->is_inline()) {
            for (toml::node& element : *list) {
                Prune(*element.as_table()); // a [[header]] table
            }
        } else if (CoversLeftOut(value.source())) {
            it = table.erase(it);
            continue;
        }
        ++it;
    }
}

toml::table LenientReader::Read() {
    for (;;) {
        LeftOut at;
        toml::table table;
        Stop stop;
        if (!FindDeepLine(&at)) {
            if (Parse(Text(lines_.size()), name_, &table, &stop)) {
                return Finish(std::move(table));
            }
            if (!Locate(stop, &at)) {
                warnings_->push_back(name_ + ":" + std::to_string(stop.line) + ": " + stop.why +
                                     "; nothing is read, every entry keeps its default");
                return {};
            }
        }
        if (leftOut_ == kMostLeftOut) {
            return Cut(at);
        }
        Leave(at);
    }
}

} // namespace

toml::table ParseLeniently(const std::string& text, const std::string& name,
                           std::vector<std::string>* warnings) {
    return LenientReader(text, name, warnings).Read();
}

std::string Where(const std::string& name, const toml::node& node) {
    return name + ":" + std::to_string(node.source().begin.line) + ": ";
}

} // namespace shell::toml_text
