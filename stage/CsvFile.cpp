#include "stage/CsvFile.h"

#include <cstdlib>
#include <sstream>

#include "platform/Platform.h"

namespace {
// One read returns at most kLineBuffer - 1 bytes; a longer line arrives in pieces, each a row.
constexpr int kLineBuffer = 1000;
} // namespace

void CCsvFile::Read(const char* path, const char* separator) {
    const std::string sep = separator != nullptr ? separator : "";
    const int file = FileOpen(path, 0);
    char buffer[kLineBuffer];
    while (FileAtEnd(file) == 0) {
        const int length = FileReadLine(buffer, kLineBuffer, file);
        if (length < 0) {
            break; // a read error ends the file like its end would
        }
        if (length == 0) {
            continue; // empty lines take no row number
        }
        rows.push_back(Split(std::string(buffer, static_cast<std::size_t>(length)), sep));
    }
    FileClose(file);
}

void CCsvFile::Read(const std::string& path, const char* separator) {
    Read(path.c_str(), separator);
}

void CCsvFile::ReadText(const std::string& text, const char* separator) {
    const std::string sep = separator != nullptr ? separator : "";
    const std::size_t limit = static_cast<std::size_t>(kLineBuffer - 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string piece;
        while (pos < text.size()) {
            const char c = text[pos];
            // The line end goes with the last piece of the line, even when that piece is full.
            if (c == '\n') {
                pos += 1;
                break;
            }
            if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                pos += 2;
                break;
            }
            if (piece.size() == limit) {
                break;
            }
            piece += c;
            pos += 1;
        }
        if (!piece.empty()) {
            rows.push_back(Split(piece, sep));
        }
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

std::int32_t CCsvFile::GetInt(std::size_t row, std::size_t column) const {
    const std::string* cell = Cell(row, column);
    if (cell == nullptr) {
        return 0;
    }
    // atoi's rule (leading space, sign, digits up to the first other character) without its
    // undefined behaviour on overflow: strtol saturates, and the narrowing keeps the low 32 bits.
    return static_cast<std::int32_t>(std::strtol(cell->c_str(), nullptr, 10));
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
