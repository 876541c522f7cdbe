// Writing a planned run as a replay script: one line per run of frames with the same keys down
// ("right z *3", "*150" for nothing), and a comment line before the frame each note belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace planner {

// A comment to write before frame `first`.
using SNote = std::pair<int, std::string>;

// The keys of one frame as the script names them: "left right z x", in that order; "" for none.
std::string KeyLine(std::uint8_t bits);

// `header` (whole lines), then the frames of `keys` (KeyBits each) with the notes in place. Runs
// of equal frames are cut at each note.
std::string ScriptText(const std::string& header, const std::vector<std::uint8_t>& keys,
                       const std::vector<SNote>& notes);

// ScriptText into the file at `path`; false when it cannot be written.
bool WriteScript(const std::string& path, const std::string& header,
                 const std::vector<std::uint8_t>& keys, const std::vector<SNote>& notes);

} // namespace planner
