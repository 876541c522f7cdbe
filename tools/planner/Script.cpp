/*
 * Turns a run's keys, one byte a frame, into the text of a replay script and writes it to disk.
 * ScriptText folds equal frames into runs and names their keys with KeyLine; WriteScript saves the
 * result.
 */
#include "tools/planner/Script.h"

#include <cstdio>

#include "tools/planner/Keys.h"

namespace planner {

std::string KeyLine(std::uint8_t bits) {
    std::string line;
    auto add = [&](const char* name) {
        if (!line.empty()) {
            line += ' ';
        }
        line += name;
    };
    if (bits & kLeft) {
        add("left");
    }
    if (bits & kRight) {
        add("right");
    }
    if (bits & kJump) {
        add("z");
    }
    if (bits & kShoot) {
        add("x");
    }
    return line;
}

// Notes must come in frame order. With right down for three frames and a note at frame 1, the text
// is "right", the note, then "right *2".
std::string ScriptText(const std::string& header, const std::vector<std::uint8_t>& keys,
                       const std::vector<SNote>& notes) {
    std::string text = header;
    std::size_t note = 0;
    std::size_t i = 0;
    while (i < keys.size()) {
        while (note < notes.size() && static_cast<std::size_t>(notes[note].first) <= i) {
            text += "# " + notes[note].second + "\n";
            ++note;
        }
        std::size_t j = i + 1;
        const std::size_t nextNote =
            note < notes.size() ? static_cast<std::size_t>(notes[note].first) : keys.size();
        while (j < keys.size() && j < nextNote && keys[j] == keys[i]) {
            ++j;
        }
        const std::string line = KeyLine(keys[i]);
        if (j - i == 1) {
            // One idle frame comes out as an empty line, not as "*1".
            text += line + "\n";
        } else if (line.empty()) {
            text += "*" + std::to_string(j - i) + "\n";
        } else {
            text += line + " *" + std::to_string(j - i) + "\n";
        }
        i = j;
    }
    return text;
}

bool WriteScript(const std::string& path, const std::string& header,
                 const std::vector<std::uint8_t>& keys, const std::vector<SNote>& notes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const std::string text = ScriptText(header, keys, notes);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close comes first, so the file is closed even after a short write, and a failure while
    // flushing counts too.
    return std::fclose(f) == 0 && written;
}

} // namespace planner
