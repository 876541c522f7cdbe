/*
 * Turns one run file into a JSON line, notes and an exit code. A file that cannot be read or whose
 * version is refused gets a line with only its path and the error; otherwise the judge's verdict
 * fills the line.
 */
#include "tools/replay/Verify.h"

#include <nlohmann/json.hpp>

#include "app/runs/RunPlayback.h"
#include "input/InputScript.h"
#include "platform/formats/Printable.h"
#include "tools/replay/ReplayArgs.h"

namespace {

std::string Dump(const nlohmann::ordered_json& line) {
    // A name that is no UTF-8 is written with replacement characters, not refused.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

VerifiedFile VerifyRunFile(const RunJudge& judge, const std::string& path, std::int64_t maxFrames,
                           const std::string& version) {
    VerifiedFile result;
    nlohmann::ordered_json line;
    line["run"] = path;
    std::string problem;
    InputScript script;
    // The version is checked only once the script has been read. Only its refusal gets the path
    // put in front here; a reading problem is passed on as it stands.
    if (ReadRunFile(path, "the run", script, problem) &&
        !RunVersionPlayable(script.Version(), version, problem)) {
        problem = path + ": " + problem;
    }
    if (!problem.empty()) {
        // Only the JSON text is made printable here, as the caller does that itself for the notes.
        line["error"] = formats::PrintableText(problem);
        result.line = Dump(line);
        result.notes.push_back(problem);
        result.exitCode = kReplayBadFile;
        return result;
    }
    const RunVerdict verdict = judge.Judge(script, maxFrames);
    if (verdict.practice) {
        result.notes.push_back(path + " is a practice run: it does not count as finished");
    }
    // A cut run, like a practice or unfinished one, keeps exit code 0.
    if (verdict.cut) {
        result.notes.push_back(path + ": cut at " + std::to_string(verdict.maxFrames) +
                               " frames of its " + std::to_string(script.FrameCount()));
    }
    line["version"] = verdict.version;
    line["finished"] = verdict.finished;
    line["time_left_frames"] = verdict.timeLeft;
    line["maps"] = verdict.maps;
    line["frames"] = verdict.frames;
    line["seed"] = verdict.seed;
    line["attempts"] = verdict.attempts;
    line["attempt"] = verdict.attempt;
    line["cut"] = verdict.cut;
    line["max_frames"] = verdict.maxFrames;
    result.line = Dump(line);
    return result;
}
