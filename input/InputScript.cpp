/*
 * Reads and writes the text form of a recorded run. Parse splits the text into lines, joins
 * neighbours with equal input and hands them to Keep, which packs them into bytes with an index;
 * StateAt and FrameAt look a frame up there. InputScriptWriter goes the other way: Add returns a
 * line when the input changes, and Finish must be called at the end for the last one.
 * ReadScriptFile loads the text, and RunVersionPlayable decides from the header's version whether
 * a run may be played.
 */
#include "input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct NamedKey {
    const char* word;
    unsigned char scanCode;
};

// Shared by Parse and the writer's Finish, so each word written can be read back.
constexpr NamedKey kNamedKeys[] = {
    {"left", 0xCB}, {"right", 0xCD}, {"up", 0xC8}, {"down", 0xD0}, {"z", 0x2C}, {"x", 0x2D},
};

constexpr int kMaxScanCode = 0xFF;
constexpr int kMaxPadMask = 0x3FF; // ten buttons, 0x1 to 0x200
// Also the point where the writer starts a new line, so that ParseRepeat accepts each count it
// writes.
constexpr std::int64_t kMaxRepeat = 0x7FFFFFFF;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A blank line gives no words, which Parse takes as a frame with nothing down.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        // Blanks at the end of the line leave nothing to cut, so no word is ever empty and callers
        // may read its first character.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Variable-length numbers, seven bits a byte, low bits first.
void PutNumber(std::vector<unsigned char>& out, std::uint64_t value) {
    while (value >= 0x80) {
        // The top bit says that more bytes follow. 300 becomes 0xAC, 0x02: its low seven bits, 44,
        // with the top bit set, then 300 >> 7 = 2.
        out.push_back(static_cast<unsigned char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<unsigned char>(value));
}

// Moves the caller's pointer past the number. It must stand at the start of one written by
// PutNumber, since only a byte with a clear top bit ends the loop.
std::uint64_t GetNumber(const unsigned char*& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        // For 0xAC, 0x02 this adds 44 and 2 << 7 = 256, giving 300.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

// One kept line read back from its place in the packed lines.
struct PackedLine {
    std::int64_t frames = 0;
    int padMask = 0;
    std::size_t codeCount = 0;
    // Points into the packed bytes, not to a copy, so it holds only while they stay unchanged.
    const unsigned char* codes = nullptr;
    // After the last line this is the end of the bytes and must not be read.
    const unsigned char* next = nullptr;
};

// The order of the fields is the one Keep writes; change both together.
PackedLine ReadPacked(const unsigned char* at) {
    PackedLine line;
    line.frames = static_cast<std::int64_t>(GetNumber(at));
    line.padMask = static_cast<int>(GetNumber(at));
    line.codeCount = static_cast<std::size_t>(GetNumber(at));
    line.codes = at;
    line.next = at + line.codeCount;
    return line;
}

// One index mark for this many kept lines: a lookup unpacks at most 32 lines, however long the
// run.
constexpr std::size_t kIndexStride = 32;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "0x" followed by hex digits, at most `max`; false for anything else.
bool ParseHex(const std::string& text, int max, int& value) {
    // The least length of 3 asks for at least one digit after "0x".
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    long long v = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return false;
        }
        v = v * 16 + digit;
        // Tested after each digit, so v stays small and cannot overflow however long the text is;
        // leading zeros do no harm.
        if (v > max) {
            return false;
        }
    }
    value = static_cast<int>(v);
    return true;
}

// Decimal digits only, 1 to kMaxRepeat.
bool ParseRepeat(const std::string& text, std::int64_t& value) {
    if (text.empty()) {
        return false;
    }
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
        // Stopping here keeps v below about 21 thousand million before each test, well within 64
        // bits.
        if (v > kMaxRepeat) {
            return false;
        }
    }
    value = v;
    // Turns down "*0", which passes all the tests above. value is already written then, so it
    // counts only when the result is true.
    return v >= 1;
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares as unequal; no length test is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The line, without the blanks around it, is `want`.
bool TrimmedEquals(const std::string& line, const char* want) {
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && IsBlank(line[first])) {
        ++first;
    }
    while (last > first && IsBlank(line[last - 1])) {
        --last;
    }
    return line.compare(first, last - first, want) == 0;
}

// Parse treats the three apart: it passes over a plain comment, keeps a seed, and rejects the
// whole script for a bad one.
enum class RunHeader { NotOne, Seed, BadSeed };

// "# velkaronde run: version V, seed N": N and V, when the line is one. A header whose seed
// cannot be read (none, not digits, past 64 bits, more after it) is BadSeed, with the word in
// `word`.
RunHeader ParseRunHeader(const std::string& line, std::uint64_t& seed, std::string& version,
                         std::string& word) {
    static const char kHeader[] = "# velkaronde run:";
    if (!StartsWith(line, kHeader)) {
        return RunHeader::NotOne;
    }
    // Stays empty when the header names no version, which RunVersionPlayable lets pass.
    version.clear();
    const std::size_t named = line.find("version", sizeof kHeader - 1);
    if (named != std::string::npos) {
        std::size_t first = named + 7;
        while (first < line.size() && IsBlank(line[first])) {
            ++first;
        }
        std::size_t last = first;
        // The comma ends the version, so "0.10.2, seed 5" gives "0.10.2".
        while (last < line.size() && !IsBlank(line[last]) && line[last] != ',') {
            ++last;
        }
        version = line.substr(first, last - first);
    }
    const std::size_t at = line.find("seed", sizeof kHeader - 1);
    if (at == std::string::npos) {
        // The empty word makes Parse report a missing seed instead of a bad one.
        word.clear();
        return RunHeader::BadSeed;
    }
    std::size_t first = at + 4;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    std::size_t last = first;
    while (last < line.size() && !IsBlank(line[last])) {
        ++last;
    }
    word = line.substr(first, last - first);
    std::size_t rest = last;
    while (rest < line.size() && IsBlank(line[rest])) {
        ++rest;
    }
    // Only blanks may follow the seed: "seed 12 34" is bad although 12 alone would do.
    if (word.empty() || rest != line.size()) {
        return RunHeader::BadSeed;
    }
    std::uint64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return RunHeader::BadSeed;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Asks before multiplying whether the result still fits. With value 1844674407370955161 a
        // further 5 gives exactly the 64-bit maximum and passes; a 6 lowers the limit to
        // 1844674407370955160 and fails.
        if (value > (UINT64_MAX - digit) / 10) {
            return RunHeader::BadSeed;
        }
        value = value * 10 + digit;
    }
    seed = value;
    return RunHeader::Seed;
}

} // namespace

// Builds the result in a local script and moves it in at the end, so a failure leaves this object
// empty, not half filled.
bool InputScript::Parse(const std::string& text, InputScriptError& error) {
    *this = InputScript();
    InputScript script;
    // The practice line counts only ahead of the first frame line; a run header is taken wherever
    // it first appears.
    bool anyFrame = false;
    // The line being kept: lines in a row with the same keys are kept as one.
    std::vector<unsigned char> openCodes;
    int openPad = 0;
    // Zero means that no line is open.
    std::int64_t openFrames = 0;
    std::vector<unsigned char> codes;
    int lineNumber = 0;
    std::size_t pos = 0;
    std::string line;
    while (pos < text.size()) {
        // A line ends in LF, CR LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", pos);
        // The last line needs no line break.
        if (end == std::string::npos) {
            end = text.size();
        }
        line.assign(text, pos, end - pos);
        pos = end + 1;
        // Taken as one break; otherwise each CR LF would add a blank line, and with it a frame
        // with nothing down.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        ++lineNumber;

        const std::vector<std::string> words = SplitWords(line);
        if (!words.empty() && words[0][0] == '#') {
            if (!anyFrame && TrimmedEquals(line, kPracticeLine)) {
                script.practice_ = true;
            }
            if (script.hasSeed_) {
                continue; // only the first header of a run counts
            }
            std::string word;
            switch (ParseRunHeader(line, script.seed_, script.version_, word)) {
            case RunHeader::NotOne:
                break;
            case RunHeader::Seed:
                script.hasSeed_ = true;
                break;
            case RunHeader::BadSeed:
                // Played with another seed the run would show other frames without a word.
                error.line = lineNumber;
                error.message = word.empty() ? "the run header names no seed"
                                             : "bad seed \"" + word +
                                                   "\" in the run header (want 0 to "
                                                   "18446744073709551615)";
                return false;
            }
            continue;
        }

        anyFrame = true;
        // A line without "*N" lasts one frame.
        std::int64_t frames = 1;
        int padMask = 0;
        codes.clear();
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            const auto fail = [&](const std::string& message) {
                error.line = lineNumber;
                error.message = message;
                return false;
            };
            if (word[0] == '*') {
                if (i + 1 != words.size()) {
                    return fail("\"" + word + "\" must be the last word on its line");
                }
                if (!ParseRepeat(word.substr(1), frames)) {
                    return fail("bad repeat \"" + word + "\" (want *1 to *2147483647)");
                }
                continue;
            }
            const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                            [&](const NamedKey& k) { return word == k.word; });
            if (named != std::end(kNamedKeys)) {
                codes.push_back(named->scanCode);
                continue;
            }
            int value = 0;
            if (StartsWith(word, "key:")) {
                if (!ParseHex(word.substr(4), kMaxScanCode, value)) {
                    return fail("bad scan code \"" + word + "\" (want key:0x00 to key:0xFF)");
                }
                codes.push_back(static_cast<unsigned char>(value));
                continue;
            }
            if (StartsWith(word, "pad:")) {
                if (!ParseHex(word.substr(4), kMaxPadMask, value)) {
                    return fail("bad joypad mask \"" + word + "\" (want pad:0x0 to pad:0x3FF)");
                }
                // Several masks on a line add up: pad:0x1 pad:0x8 gives 0x9.
                padMask |= value;
                continue;
            }
            return fail("unknown word \"" + word +
                        "\" (want left right up down z x key:0xNN pad:0xNNN *N)");
        }
        // Gives each set of keys one form, so "z left" and "left z z" compare as equal and can be
        // joined.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        if (openFrames > 0 && (codes != openCodes || padMask != openPad)) {
            script.Keep(openFrames, openPad, openCodes);
            openFrames = 0;
        }
        if (openFrames == 0) {
            openCodes = codes;
            openPad = padMask;
        }
        // "left *3" followed by "left *2" makes one kept line of 5 frames. The sum is 64 bits wide
        // and may pass the limit of a single repeat.
        openFrames += frames;
    }
    // The loop keeps a line only when a different one follows, so the last is still open here.
    if (openFrames > 0) {
        script.Keep(openFrames, openPad, openCodes);
    }
    script.packed_.shrink_to_fit();
    script.index_.shrink_to_fit();
    *this = std::move(script);
    return true;
}

void InputScript::Keep(std::int64_t frames, int padMask, const std::vector<unsigned char>& codes) {
    if (kept_ % kIndexStride == 0) {
        // Taken before the line is added, so it holds this line's own first frame and byte offset.
        index_.push_back(Mark{frameCount_, packed_.size()});
    }
    // Five frames of "left" take four bytes: 5, 0 for the pad, 1 for the number of codes, 0xCB.
    PutNumber(packed_, static_cast<std::uint64_t>(frames));
    PutNumber(packed_, static_cast<std::uint64_t>(padMask));
    PutNumber(packed_, codes.size());
    packed_.insert(packed_.end(), codes.begin(), codes.end());
    frameCount_ += frames;
    ++kept_;
}

void InputScript::StateAt(std::int64_t frame, unsigned char keys[256], int& padMask) const {
    std::fill(keys, keys + 256, static_cast<unsigned char>(0));
    padMask = 0;
    // Outside the run nothing is down. This also proves that the index has a mark, which the
    // search below relies on.
    if (frame < 0 || frame >= frameCount_) {
        return;
    }
    // The last mark at or before the frame, then the lines from there.
    const auto after =
        std::upper_bound(index_.begin(), index_.end(), frame,
                         [](std::int64_t f, const Mark& mark) { return f < mark.firstFrame; });
    // The first mark begins at frame 0, so the search cannot return the first element and stepping
    // back one is valid.
    const Mark& mark = *(after - 1);
    std::int64_t first = mark.firstFrame;
    PackedLine line = ReadPacked(packed_.data() + mark.offset);
    // For lines of 5 and 3 frames, frame 6 passes the first (6 >= 5) and stops in the second (6 <
    // 8). The range test above makes sure that it stops before the end.
    while (frame >= first + line.frames) {
        first += line.frames;
        line = ReadPacked(line.next);
    }
    for (std::size_t i = 0; i < line.codeCount; ++i) {
        keys[line.codes[i]] = 1;
    }
    padMask = line.padMask;
}

// Keys and pad bits that belong to no button are dropped here; StateAt still reports them.
InputFrame InputScript::FrameAt(std::int64_t frame) const {
    unsigned char keys[256];
    int padMask = 0;
    StateAt(frame, keys, padMask);
    return InputFrameFromState(keys, padMask);
}

namespace {

// The parts of a version ("0.10.2": 0, 10, 2); false when it is not digits parted by dots.
bool VersionParts(const std::string& version, std::vector<std::uint32_t>& parts) {
    parts.clear();
    std::uint64_t part = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i <= version.size(); ++i) {
        // Acts as if a dot followed the text, so the last part is closed by the same branch as the
        // others.
        const char c = i < version.size() ? version[i] : '.';
        if (c >= '0' && c <= '9') {
            part = part * 10 + static_cast<std::uint64_t>(c - '0');
            // Nine digits at most, which fits the 32 bits of a part.
            if (++digits > 9) {
                return false;
            }
        } else if (c == '.' && digits > 0 && parts.size() < 16) {
            parts.push_back(static_cast<std::uint32_t>(part));
            part = 0;
            digits = 0;
        } else {
            // Reached by a leading, trailing or doubled dot, a seventeenth part, an empty version
            // or any other character.
            return false;
        }
    }
    return true;
}

} // namespace

bool RunVersionPlayable(const std::string& version, const std::string& own, std::string& problem) {
    // The same text passes without being parsed, so a build whose own version is not made of
    // numbers still plays its own runs.
    if (version.empty() || version == own) {
        return true;
    }
    std::vector<std::uint32_t> theirs;
    std::vector<std::uint32_t> ours;
    if (!VersionParts(version, theirs)) {
        problem = "the run header's version \"" + version +
                  "\" cannot be read (want digits and "
                  "dots, such as " +
                  own + ")";
        return false;
    }
    if (!VersionParts(own, ours)) {
        problem = "the run was recorded by version " + version + ", this is version " + own;
        return false;
    }
    const std::size_t size = std::max(theirs.size(), ours.size());
    // Fills up with zeros so that "1.2" equals "1.2.0"; otherwise the longer list would count as
    // newer.
    theirs.resize(size, 0);
    ours.resize(size, 0);
    // Compares part by part as numbers: 0.10 is newer than 0.9, which a text comparison would get
    // wrong.
    if (theirs > ours) {
        problem = "the run was recorded by version " + version + ", newer than this one (" + own +
                  "): it may not play the same here";
        return false;
    }
    return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // Not blocking: opening a pipe with no writer would otherwise wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file tested is the one read.
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error = "a folder, not a file";
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file (a pipe or a device)";
        ok = false;
    } else if (info.st_size > kMaxScriptBytes) {
        error = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, which no run is";
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal broke into the read; nothing was lost, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else if (static_cast<std::int64_t>(text.size()) + got > kMaxScriptBytes) {
            // It grew while being read.
            error = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, which no run is";
            ok = false;
        } else {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!ok) {
        // The caller gets the whole file or nothing.
        text.clear();
    }
    return ok;
}

// ParseRunHeader looks for these very words, so the two must change together.
std::string InputScriptWriter::Header(const std::string& version, std::uint64_t seed) {
    return "# velkaronde run: version " + version + ", seed " + std::to_string(seed) + "\n";
}

// The first line stands alone because Parse compares it as a whole; it must be written before any
// frame.
std::string InputScriptWriter::PracticeHeader() {
    return std::string(kPracticeLine) +
           "\n# Practice: saved states were loaded during this run, so it does not replay frame "
           "for frame and is no complete run.\n";
}

// Returns the line that this frame brought to an end, or an empty string while the input stays the
// same. The caller must write out what it gets, as it is not kept.
std::string InputScriptWriter::Add(const unsigned char keys[256], int padMask) {
    std::vector<unsigned char> codes;
    // Counting upwards leaves the codes sorted, so they compare directly with those of the open
    // line.
    for (int code = 0; code < 256; ++code) {
        if (keys[code] != 0) {
            codes.push_back(static_cast<unsigned char>(code));
        }
    }
    // Drops bits that Parse would refuse.
    padMask &= kMaxPadMask;
    std::string done;
    if (frames_ > 0 && (codes != codes_ || padMask != pad_ || frames_ == kMaxRepeat)) {
        done = Finish();
    }
    // Either nothing was open yet or Finish has just closed the line; this frame opens the next.
    if (frames_ == 0) {
        codes_ = std::move(codes);
        pad_ = padMask;
    }
    ++frames_;
    return done;
}

std::string InputScriptWriter::Add(const InputFrame& frame) {
    unsigned char keys[256];
    int padMask = 0;
    InputFrameToState(frame, keys, padMask);
    return Add(keys, padMask);
}

// Three frames of left and z give "z left *3", in order of scan code. A second call in a row
// returns an empty string.
std::string InputScriptWriter::Finish() {
    if (frames_ == 0) {
        return {};
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    const auto word = [&line](const std::string& w) {
        if (!line.empty()) {
            line += ' ';
        }
        line += w;
    };
    for (unsigned char code : codes_) {
        const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                        [code](const NamedKey& k) { return k.scanCode == code; });
        if (named != std::end(kNamedKeys)) {
            word(named->word);
        } else {
            word(std::string("key:0x") + kHex[code >> 4] + kHex[code & 0xF]);
        }
    }
    if (pad_ != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "pad:0x%X", static_cast<unsigned>(pad_));
        word(text);
    }
    // A single frame needs no count. With nothing down it leaves an empty line, which Parse reads
    // back as one such frame.
    if (frames_ > 1) {
        word("*" + std::to_string(frames_));
    }
    frames_ = 0;
    codes_.clear();
    pad_ = 0;
    return line + "\n";
}
