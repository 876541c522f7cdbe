#include "stage/CsvFile.h"

#include <cstdlib>
#include <sstream>

#include "platform/Platform.h"

bool CCsvFile::Read(const char* path, const char* separator) {
    const FileHandle file = FileOpen(path);
    if (!file.Valid()) {
        return false;
    }
    // The whole file first, then its lines.
    std::string text;
    char buffer[4096];
    for (;;) {
        const int got = FileRead(buffer, static_cast<int>(sizeof buffer), file);
        if (got <= 0) {
            break; // the end, or a read error, which ends the file like its end would
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    FileClose(file);
    ReadText(text, separator);
    return true;
}

bool CCsvFile::Read(const std::string& path, const char* separator) {
    return Read(path.c_str(), separator);
}

void CCsvFile::ReadText(const std::string& text, const char* separator) {
    const std::string sep = separator != nullptr ? separator : "";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start && end < text.size() && text[end - 1] == '\r') {
            --end; // CR LF ends a line as LF does; a CR anywhere else is part of the line
        }
        if (end > start) { // empty lines take no row number
            rows.push_back(Split(text.substr(start, end - start), sep));
        }
        start = next;
    }
}

std::vector<std::string> CCsvFile::Split(const std::string& line, const std::string& separator) {
    std::vector<std::string> fields;
    if (separator.empty()) {
        // Nothing can split the line: it is one field (an empty separator would never advance).
        if (!line.empty()) {
            fields.push_back(line);
        }
        return fields;
    }
    std::size_t start = 0; // the remaining text is line[start..]
    for (;;) {
        const std::size_t found = line.find(separator, start);
        if (found == std::string::npos) {
            break;
        }
        if (found != start) {
            fields.push_back(line.substr(start, found - start));
        }
        // Only the separator's first character is consumed.
        start = found + 1;
    }
    if (start < line.size()) {
        fields.push_back(line.substr(start));
    }
    return fields;
}

const std::string* CCsvFile::Cell(std::size_t row, std::size_t column) const {
    if (row >= rows.size() || column >= rows[row].size()) {
        return nullptr;
    }
    return &rows[row][column];
}

std::size_t CCsvFile::FieldCount(std::size_t row) const {
    return row < rows.size() ? rows[row].size() : 0;
}

std::int64_t CCsvFile::GetWholeNumber(std::size_t row, std::size_t column) const {
    const std::string* cell = Cell(row, column);
    if (cell == nullptr) {
        return 0;
    }
    // atoi's rule (leading space, sign, digits up to the first other character) without its
    // undefined behaviour on overflow: strtoll saturates.
    return static_cast<std::int64_t>(std::strtoll(cell->c_str(), nullptr, 10));
}

std::int32_t CCsvFile::GetInt(std::size_t row, std::size_t column) const {
    // The narrowing keeps the low 32 bits.
    return static_cast<std::int32_t>(GetWholeNumber(row, column));
}

float CCsvFile::GetFloat(std::size_t row, std::size_t column) const {
    const std::string* cell = Cell(row, column);
    if (cell == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(std::strtod(cell->c_str(), nullptr));
}

std::string CCsvFile::GetString(std::size_t row, std::size_t column) const {
    const std::string* cell = Cell(row, column);
    return cell != nullptr ? *cell : std::string();
}

std::string CCsvFile::GetWord(std::size_t row, std::size_t column) const {
    const std::string* cell = Cell(row, column);
    if (cell == nullptr) {
        return std::string();
    }
    std::istringstream words(*cell);
    std::string word;
    words >> word;
    return word;
}
