// The replay tool's input script: one line per frame saying which keys and joypad-1 buttons are
// down in that frame.
//
//   left right up down z x   the game's six keys (scan codes 0xCB 0xCD 0xC8 0xD0 0x2C 0x2D)
//   key:0xNN                 any keyboard scan code, 0x00 to 0xFF
//   pad:0xNNN                joypad-1 buttons, a mask of 0x1 to 0x3FF; several are OR-ed
//   *N                       last on a line: the line stands for N frames (alone: N empty frames)
//   # ...                    a comment line: takes no frame
//   # velkaronde run: version V, seed N
//                            a comment as well; a recorded run starts with it, and N is the
//                            random seed the run was played with (0 to 2^64 - 1). A header
//                            whose seed cannot be read is an error, not a comment: the run
//                            would play with another seed and show other frames
//   # practice               a comment too; among the comment lines before the first frame it
//                            marks a practice run: states were loaded during it, so it does not
//                            replay frame for frame and is never a complete run
//
// An empty (or blank) line is a frame with nothing down; after the last line nothing is down.
// Lines end in LF, CR LF or a lone CR.
//
// A script is kept as its lines and their counts, never spelled out frame by frame: lines in a row
// that hold the same keys are kept as one, so its memory is bounded by its text however many
// frames it stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/Input.h"

struct InputScriptError {
    int line = 0; // 1-based line of the script
    std::string message;
};

class InputScript {
  public:
    // Replaces the script with the one in `text`. On a problem returns false, fills `error` and
    // leaves the script empty.
    bool Parse(const std::string& text, InputScriptError& error);

    // Frames the script covers (every frame from here on has nothing down).
    std::int64_t FrameCount() const { return frameCount_; }

    // What is down in `frame` (0-based): 256 bytes by scan code, non-zero when down, and the
    // joypad mask.
    void StateAt(std::int64_t frame, unsigned char keys[256], int& padMask) const;
    // What the game sees down in `frame`: the buttons among those keys.
    InputFrame FrameAt(std::int64_t frame) const;

    // The seed of a recorded run, from its "# velkaronde run:" line.
    bool HasSeed() const { return hasSeed_; }
    std::uint64_t Seed() const { return seed_; }
    // The version of the game that recorded the run, as its header says ("0.1"); empty without a
    // header or a version in it.
    const std::string& Version() const { return version_; }
    // The comment lines before the first frame hold the practice line (kPracticeLine).
    bool Practice() const { return practice_; }

  private:
    // Where the lines are found: every kIndexStride-th kept line's first frame and offset in
    // `packed_`.
    struct Mark {
        std::int64_t firstFrame;
        std::size_t offset;
    };
    // Each kept line in `packed_`: its frames, joypad mask and count of scan codes as variable-
    // length numbers, then the scan codes, one byte each, in increasing order.
    void Keep(std::int64_t frames, int padMask, const std::vector<unsigned char>& codes);

    std::vector<unsigned char> packed_;
    std::vector<Mark> index_;
    std::size_t kept_ = 0; // lines in `packed_`
    std::int64_t frameCount_ = 0;
    bool hasSeed_ = false;
    std::uint64_t seed_ = 0;
    std::string version_;
    bool practice_ = false;
};

// Whether a run recorded by the game's version `version` can be played by version `own`: the
// same version, none named, or an older one (the run format has not changed since the first).
// Versions are compared part by part as numbers ("0.9" before "0.10"). False with the reason when
// the run is newer or its version cannot be read.
bool RunVersionPlayable(const std::string& version, const std::string& own, std::string& problem);

// The header line of a practice run, a line of its own.
constexpr const char* kPracticeLine = "# practice";

// A script or recorded run read from disk: a regular file (a pipe or a device is refused at once,
// without waiting for it) of at most kMaxScriptBytes. False with the reason in `error`.
// Two hours of play, a line for every frame, is under 11 MB; a real run folds equal frames and is
// far smaller.
constexpr std::int64_t kMaxScriptBytes = std::int64_t{16} * 1024 * 1024;
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// Writes frames as script lines, a run of equal frames as one line ending in *N.
class InputScriptWriter {
  public:
    // The first line of a recorded run (with its newline).
    static std::string Header(const std::string& version, std::uint64_t seed);
    // The lines that follow it in a practice run: the mark, and why the run cannot be replayed.
    static std::string PracticeHeader();
    // Adds a frame; returns the lines it finished (often none).
    std::string Add(const unsigned char keys[256], int padMask);
    // The same for what the game saw down: its buttons' keys and pad bits.
    std::string Add(const InputFrame& frame);
    // The line still open, if any; the writer is empty again after it.
    std::string Finish();

  private:
    std::vector<unsigned char> codes_; // what is down in the open run
    int pad_ = 0;
    std::int64_t frames_ = 0; // frames of the open run; 0 when none
};
