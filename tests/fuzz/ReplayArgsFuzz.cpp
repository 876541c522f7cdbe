// The replay tool's command line on any words (the input split at zero bytes): it is taken with
// values in range, or refused with one line.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tools/replay/ReplayArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    ReplayArgs args;
    std::string error;
    if (!ParseReplayArgs(words, args, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            FuzzFailure("a refusal that is not one line: " + error);
        }
        return 0;
    }
    if (args.frames < 0) {
        FuzzFailure("a negative frame count was taken");
    }
    for (const ReplayScreenshot& shot : args.screenshots) {
        if (shot.frame < 0 || shot.frame >= args.frames || shot.path.empty()) {
            FuzzFailure("a screenshot outside the run was taken");
        }
    }
    return 0;
}
