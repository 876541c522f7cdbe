// The replay tool's input-script parser on any text: it accepts with a frame count and a state
// for every frame, or refuses with a line number inside the text and a message.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    InputScriptError error;
    if (!script.Parse(text, error)) {
        // Lines end in LF, CR LF or a lone CR, as the parser reads them.
        std::int64_t lines = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            lines += text[i] == '\n' ||
                     (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        }
        if (error.line < 1 || error.line > lines || error.message.empty() ||
            script.FrameCount() != 0) {
            FuzzFailure("a refusal at line " + std::to_string(error.line) + ": " + error.message);
        }
        return 0;
    }
    if (script.FrameCount() < 0) {
        FuzzFailure("a negative frame count");
    }
    unsigned char keys[256];
    int pad = 0;
    const std::int64_t last = script.FrameCount();
    for (std::int64_t frame : {std::int64_t{0}, last / 2, last - 1, last, last + 1}) {
        script.StateAt(std::max<std::int64_t>(frame, 0), keys, pad);
        if (frame >= last && (pad != 0 || std::count(keys, keys + 256, 0) != 256)) {
            FuzzFailure("something is down after the script's end");
        }
    }
    return 0;
}
