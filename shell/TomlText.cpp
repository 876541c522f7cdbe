#include "shell/TomlText.h"

#include <cstdio>
#include <sstream>

namespace shell::toml_text {

namespace {

bool IsHeader(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '[';
}

} // namespace

toml::table ParseLeniently(const std::string& text, const std::string& name,
                           std::vector<std::string>* warnings) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    for (std::size_t attempt = 0; attempt <= lines.size(); ++attempt) {
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
            joined += '\n';
        }
        try {
            return toml::parse(joined, name);
        } catch (const toml::parse_error& e) {
            const auto line = static_cast<std::size_t>(e.source().begin.line);
            if (line < 1 || line > lines.size() || lines[line - 1].empty()) {
                warnings->push_back(name + ":" + std::to_string(line) + ": " +
                                    std::string(e.description()));
                break;
            }
            // A broken table header takes the entries under it along: read under another
            // table they would only give warnings of their own.
            const bool header = IsHeader(lines[line - 1]);
            warnings->push_back(name + ":" + std::to_string(line) + ": " +
                                std::string(e.description()) +
                                (header ? "; the table is left out" : "; the line is left out"));
            lines[line - 1].clear();
            for (std::size_t i = line; header && i < lines.size() && !IsHeader(lines[i]); ++i) {
                lines[i].clear();
            }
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
