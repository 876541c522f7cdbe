// A forgiving reader for the comma-separated data files: no quoting, empty lines and empty fields
// are dropped, cells are converted with the C library's decimal conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCsvFile {
  public:
    // Appends one row per non-empty line of the file (lines end with LF or CR LF and may be of any
    // length). False for a file that cannot be opened (the platform's warning names why); it gives
    // no rows.
    bool Read(const char* path, const char* separator);
    bool Read(const std::string& path, const char* separator);
    // The same from a file's text.
    void ReadText(const std::string& text, const char* separator);

    // The non-empty pieces of `line` between separators, in order.
    static std::vector<std::string> Split(const std::string& line, const std::string& separator);

    // Cell access. A cell outside the table reads as an empty field (0, 0.0f, ""): the loaders
    // check field counts first, and nothing ever reads past the end of a row.
    std::int32_t GetInt(std::size_t row, std::size_t column) const;
    // The whole number as written, before GetInt keeps its low 32 bits; held at the ends of
    // 64 bits when it is larger still. The readers check their limits on this value.
    std::int64_t GetWholeNumber(std::size_t row, std::size_t column) const;
    float GetFloat(std::size_t row, std::size_t column) const;
    std::string GetString(std::size_t row, std::size_t column) const;
    std::string GetWord(std::size_t row, std::size_t column) const;

    std::size_t RowCount() const { return rows.size(); }
    // Fields in `row`, or 0 for a row that does not exist.
    std::size_t FieldCount(std::size_t row) const;

    std::vector<std::vector<std::string>> rows;

  private:
    const std::string* Cell(std::size_t row, std::size_t column) const;
};
