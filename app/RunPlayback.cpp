#include "app/RunPlayback.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"

namespace {

constexpr long kMaxRunBytes = 64L * 1024 * 1024; // as the replay tool takes
constexpr int kTagFrames = 180;

} // namespace

bool RunPlayback::Load(const std::string& path, std::string& problem) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        problem = "cannot read the run " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    bool tooLong = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        if (static_cast<long>(text.size()) > kMaxRunBytes) {
            tooLong = true;
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLong) {
        problem = "cannot read the run " + path + ": " +
                  (tooLong ? std::string("larger than 64 MB") : std::string("read error"));
        return false;
    }
    InputScriptError error;
    if (!script_.Parse(text, error)) {
        problem = path + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}

void RunPlayback::Started() {
    font_ = MakeFont(assets::kFontFamily, 18, 1, 3, -1, -1, 0, -1);
}

FrameShell::Verdict RunPlayback::Begin() {
    std::array<unsigned char, 256> keys{};
    ReadKeyboard(keys.data());
    const int pad = ReadPadButtons();
    Verdict verdict;
    if (!first_) {
        for (int code = 0; code < 256; ++code) {
            const auto at = static_cast<std::size_t>(code);
            verdict.quit = verdict.quit || (keys[at] != 0 && lastKeys_[at] == 0);
        }
        verdict.quit = verdict.quit || (pad & ~lastPad_) != 0;
    }
    first_ = false;
    lastKeys_ = keys;
    lastPad_ = pad;
    verdict.quit = verdict.quit || frame_ >= script_.FrameCount();
    return verdict;
}

void RunPlayback::CountKeys() {
    unsigned char keys[256];
    int pad = 0;
    script_.StateAt(frame_++, keys, pad);
    UpdateKeysFrom(keys, pad);
}

void RunPlayback::AfterGame(const FrameSnapshot&, const CGameMain&) {
    if (frame_ <= kTagFrames) {
        DrawShade(8, 452, 232, 476, 0, 170);
        DrawFormattedText(14, 454, 0xFFFFFF, font_, "Recorded run: any key stops");
    }
}
