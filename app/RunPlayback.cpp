#include "app/RunPlayback.h"

#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"

namespace {

constexpr int kTagFrames = 180;

} // namespace

bool RunPlayback::Load(const std::string& path, std::string& problem) {
    std::string text;
    std::string why;
    if (!ReadScriptFile(path, text, why)) {
        problem = "cannot read the run " + path + ": " + why;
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
