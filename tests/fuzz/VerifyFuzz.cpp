// The judge end to end on a fuzzed run file: read, parsed, its version checked and played on the
// cast's small world, up to a frame cap. Whatever the bytes, the verdict is one JSON line that
// holds together (a run or an error), within the cap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "tools/replay/ReplayArgs.h"
#include "tools/replay/Verify.h"

namespace {

// Enough for the fight in the cast's world (758 frames) and a second attempt.
constexpr std::int64_t kCap = 2000;

RunJudge* gJudge = nullptr;
std::string gRunPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gJudge = new RunJudge;
    if (gJudge->Start(VELK_VERIFY_FIXTURE) != 0) {
        FuzzFailure("the judge's fixture does not load");
    }
    gRunPath = (std::filesystem::temp_directory_path() /
                ("velk-fuzz-verify-" + std::to_string(getpid()) + ".txt"))
                   .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(gRunPath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        FuzzFailure("cannot write the run");
    }
    const VerifiedFile verified = VerifyRunFile(*gJudge, gRunPath, kCap, "0.1");
    const nlohmann::json line = nlohmann::json::parse(verified.line, nullptr, false);
    if (line.is_discarded() || line.value("run", "") != gRunPath) {
        FuzzFailure("not a verdict line: " + verified.line);
    }
    if (line.contains("error")) {
        if (verified.exitCode != kReplayBadFile || verified.notes.empty()) {
            FuzzFailure("an error line without its exit code and note: " + verified.line);
        }
        return 0;
    }
    const std::int64_t frames = line["frames"];
    const int attempts = line["attempts"];
    const int attempt = line["attempt"];
    const bool finished = line["finished"];
    if (verified.exitCode != kReplayDone || frames < 0 || frames > kCap || attempt < 0 ||
        attempt > attempts || (finished && attempt == 0) ||
        line["cut"].get<bool>() != (frames == kCap && verified.notes.size() >= 1 &&
                                    verified.notes.back().find("cut at") != std::string::npos)) {
        FuzzFailure("a verdict that does not hold together: " + verified.line);
    }
    return 0;
}
