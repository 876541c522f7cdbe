#include "app/player/RunRecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/session/GameSession.h"
#include "platform/Platform.h"
#include "shell/UserFiles.h"

namespace {

constexpr int kFlushFrames = 60; // the run file is flushed once a second
constexpr std::size_t kKeptRuns = 5;

// "run.txt" for the first run file of a start, "run-2.txt" after a Restart, and so on; no path
// stays no path (the run goes to the runs folder under a name of its own).
std::string NumberedPath(const std::string& path, int number) {
    if (number <= 1 || path.empty()) {
        return path;
    }
    const std::filesystem::path p(path);
    return (p.parent_path() /
            (p.stem().string() + "-" + std::to_string(number) + p.extension().string()))
        .string();
}

// The recorder whose run file is open: a quick exit (the display lost, the window destroyed
// from outside) finishes it.
RunRecorder* gRunFileOpen = nullptr;

} // namespace

RunRecorder::~RunRecorder() {
    FinishRunFile();
}

std::string RunRecorder::ChoosePath(std::string& runs) const {
    namespace fs = std::filesystem;
    std::string path = NumberedPath(context_.options.recordPath, runFiles_);
    if (!path.empty() || context_.options.dataHome.empty()) {
        return path;
    }
    runs = context_.options.dataHome + "/runs";
    std::error_code ec;
    fs::create_directories(runs, ec);
    return runs + "/" +
           shell::StampedName("run-", std::time(nullptr), ".txt", [&runs](const std::string& n) {
               std::error_code e;
               return fs::exists(runs + "/" + n, e);
           });
}

bool RunRecorder::StartRunFile(std::string& problem) {
    ++runFiles_;
    // Kept in memory too, file or not: a run that makes a best time is kept beside the records.
    runWriter_ = InputScriptWriter{};
    runText_ = InputScriptWriter::Header(context_.options.version, context_.options.seed);
    practiceRun_ = context_.practice;
    if (practiceRun_) {
        runText_ += InputScriptWriter::PracticeHeader();
    }
    framesSinceFlush_ = 0;
    playBegan_ = false;
    std::string runs;
    const std::string path = ChoosePath(runs);
    if (path.empty()) {
        return true; // nowhere to keep it
    }
    run_ = std::fopen(path.c_str(), "wb");
    if (run_ == nullptr) {
        const std::string why = std::strerror(errno);
        if (!context_.options.recordPath.empty()) {
            problem = "cannot record the run to " + path + ": " + why;
            return false;
        }
        LogWarning("cannot keep the run in %s: %s", path.c_str(), why.c_str());
        return true;
    }
    runPath_ = path;
    runInRuns_ = !runs.empty();
#ifndef __EMSCRIPTEN__
    // The page never ends that way (and its C library has no quick exit).
    static const int heardOnQuickExit = std::at_quick_exit(FinishRunOnQuickExit);
    static_cast<void>(heardOnQuickExit);
#endif
    gRunFileOpen = this;
    WriteRun(runText_, true);
    return true;
}

void RunRecorder::FinishRunOnQuickExit() {
    // Called on the thread that ends the game, at a moment the features are not writing: the
    // display host ends it from inside its own calls, between theirs.
    if (gRunFileOpen != nullptr) {
        gRunFileOpen->FinishRunFile();
    }
}

void RunRecorder::WriteRun(const std::string& text, bool flush) {
    if (run_ == nullptr) {
        return;
    }
    errno = 0;
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), run_) != text.size()) ||
        (flush && std::fflush(run_) != 0)) {
        const int cause = errno;
        std::fclose(run_);
        run_ = nullptr;
        RunNotWritten(cause);
    }
}

void RunRecorder::RunNotWritten(int cause, const std::string& problem) {
    const std::string why = !problem.empty() ? problem
                            : cause != 0     ? std::strerror(cause)
                                             : "write error";
    if (context_.options.recordPath.empty()) {
        // The runs folder is a convenience: one warning, and the game goes on.
        LogWarning("cannot keep the run in %s: %s", runPath_.c_str(), why.c_str());
        return;
    }
    recordFailed_ = true;
    LogWarning("cannot record the run to %s: %s", runPath_.c_str(), why.c_str());
    context_.Note("Cannot record the run: " + why);
}

void RunRecorder::FinishRunFile() {
    if (gRunFileOpen == this) {
        gRunFileOpen = nullptr;
    }
    if (run_ == nullptr) {
        return;
    }
    WriteRun(runWriter_.Finish(), true);
    if (run_ != nullptr) {
        std::FILE* run = run_;
        run_ = nullptr;
        if (std::fclose(run) != 0) {
            RunNotWritten(errno);
        }
    }
    if ((runInRuns_ && !playBegan_) || !gameStarted_) {
        // Starts that never left the title would push real runs out of the last five; a game
        // that never started has no run to keep, only the header written before the start.
        std::error_code ec;
        std::filesystem::remove(runPath_, ec);
        runPath_.clear();
    }
}

void RunRecorder::NewRun() {
    FinishRunFile();
    std::string problem;
    if (!StartRunFile(problem)) {
        LogWarning("%s", problem.c_str());
    }
}

void RunRecorder::Record(const InputFrame& input) {
    const bool flush = ++framesSinceFlush_ >= kFlushFrames;
    if (flush) {
        framesSinceFlush_ = 0;
    }
    const std::string lines = runWriter_.Add(input);
    runText_ += lines;
    WriteRun(lines, flush);
}

void RunRecorder::AfterGame(int /*frame*/, const GameSession& session) {
    if (context_.options.playback != nullptr) {
        return; // a playback records nothing
    }
    for (const InputFrame& input : session.FrameInputs()) {
        Record(input);
    }
    if (session.Snapshot().phase == GamePhase::Play && !playBegan_ && run_ != nullptr) {
        // The run is worth keeping now.
        playBegan_ = true;
        if (runInRuns_) {
            PruneRuns();
        }
    }
}

void RunRecorder::PruneRuns() {
    // The oldest beyond the last five go, never this one (older by its name than others only
    // when the clock was set back since they were made).
    const std::string runs = context_.options.dataHome + "/runs";
    std::vector<std::string> old = shell::OldestBeyond(runs, "run-", ".txt", kKeptRuns - 1);
    const auto self =
        std::find(old.begin(), old.end(), std::filesystem::path(runPath_).filename().string());
    if (self != old.end()) {
        old.erase(self); // this one and the four newest stay
    } else if (!old.empty()) {
        old.pop_back(); // this one is among the five newest
    }
    for (const std::string& name : old) {
        std::error_code ec;
        std::filesystem::remove(runs + "/" + name, ec);
    }
}

std::string RunRecorder::RunTextSoFar() const {
    InputScriptWriter writer = runWriter_; // the live one goes on with the run
    return runText_ + writer.Finish();
}

void RunRecorder::MarkPracticeRun() {
    if (practiceRun_ || context_.options.playback != nullptr) {
        return;
    }
    practiceRun_ = true;
    // The mark goes under the run's first line, so the file is written again from its start.
    const std::size_t firstLine = runText_.find('\n');
    runText_.insert(firstLine == std::string::npos ? runText_.size() : firstLine + 1,
                    InputScriptWriter::PracticeHeader());
    if (run_ == nullptr) {
        return;
    }
    // Never truncated in place: the marked run is written beside the file and renamed over it,
    // so whenever the game is stopped the file holds the whole run, marked or not yet; then it
    // goes on from the new file's end. Should the new file not take the old one's place, the
    // run stays as it was up to here and is written no further.
    WriteRun("", true);
    if (run_ == nullptr) {
        return;
    }
    struct stat st {};
    if (fstat(fileno(run_), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A pipe or a device (--record /dev/stdout): what was sent cannot be taken back.
        LogWarning("the run going to %s is not marked as practice: not a regular file",
                   runPath_.c_str());
        return;
    }
    // A link (--record through one) keeps pointing at the run: the file it names is replaced.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(runPath_, ec);
    std::string error;
    const bool marked = shell::WriteFileAtomically(ec ? runPath_ : real.string(), runText_, &error,
                                                   context_.options.renameRunFile);
    std::fclose(run_);
    run_ = nullptr;
    if (!marked) {
        RunNotWritten(0, error);
        return;
    }
    run_ = std::fopen(runPath_.c_str(), "ab");
    if (run_ == nullptr) {
        RunNotWritten(errno);
    }
}
