/*
 * Fills lines greedily: the text is cut into pieces that may end a line, and each is added while
 * the line still fits. A piece too wide for a line of its own is cut by character.
 */
#include "shell/TextWrap.h"

namespace shell {

namespace {

// The pieces a line may break after: each word with the space that follows it, a path cut after
// each '/'.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    // "a/b c" gives "a/", "b " and "c"; nothing is dropped, so the pieces joined make the text
    // again.
    for (char c : text) {
        piece += c;
        if (c == ' ' || c == '/') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

std::string TrimEnd(std::string line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

} // namespace

std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& width) {
    std::vector<std::string> lines;
    std::string line;
    // Spaces at the end are not measured, so a word that just fits is not pushed down by the space
    // after it.
    const auto fits = [&](const std::string& candidate) {
        return width(TrimEnd(candidate)) <= maxWidth;
    };
    for (const std::string& piece : Pieces(text)) {
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!TrimEnd(line).empty()) {
            lines.push_back(TrimEnd(line));
            line.clear();
        }
        if (fits(piece)) {
            line = piece;
            continue;
        }
        // Too wide even alone: cut between characters (a UTF-8 sequence stays whole).
        for (std::size_t i = 0; i < piece.size();) {
            std::size_t next = i + 1;
            while (next < piece.size() &&
                   (static_cast<unsigned char>(piece[next]) & 0xC0) == 0x80) {
                ++next;
            }
            const std::string more = line + piece.substr(i, next - i);
            // An empty line takes its character even when that is too wide, so no empty line is
            // written before it.
            if (!line.empty() && !fits(more)) {
                lines.push_back(TrimEnd(line));
                line = piece.substr(i, next - i);
            } else {
                // The last part stays open, so the next piece may follow on the same line.
                line = more;
            }
            i = next;
        }
    }
    if (!TrimEnd(line).empty()) {
        lines.push_back(TrimEnd(line));
    }
    return lines;
}

} // namespace shell
