// The run file: every input the game went through (the session's FrameInputs), written as it
// is played and flushed once a second, to --record's file (numbered after a Restart) or to the
// runs folder, where only the last five runs that reached play are kept. A practice run is
// marked as such; a quick exit finishes the file.
#pragma once

#include <cstdio>
#include <string>

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"
#include "input/InputScript.h"

class RunRecorder : public FrameFeature, public NewRunListener {
  public:
    explicit RunRecorder(PlayerContext& context) : context_(context) {}
    ~RunRecorder() override;

    // Opens the run file. False, with the problem, when the run cannot be recorded where
    // --record asked.
    bool StartRunFile(std::string& problem);
    void Started() override { gameStarted_ = true; }
    void AfterGame(int frame, const GameSession& session) override;
    void End() override { FinishRunFile(); }
    void NewRun() override;

    // This run file is a practice run (practice was on at some time in it), and marks it so.
    bool PracticeRun() const { return practiceRun_; }
    void MarkPracticeRun();
    const std::string& RunPath() const { return runPath_; }
    bool RecordFailed() const { return recordFailed_; }
    // The run file as written so far, with the frames the writer still holds.
    std::string RunTextSoFar() const;

  private:
    void Record(const InputFrame& input);
    // Writes to the run file (flushing it when asked); a failure closes it and reports it.
    void WriteRun(const std::string& text, bool flush);
    void RunNotWritten(int cause, const std::string& problem = {});
    // Ends the run file; one that never reached play is not kept among the last runs, and one
    // whose game never started (no display, the data missing) is not kept at all.
    void FinishRunFile();
    static void FinishRunOnQuickExit();
    // A run that reached play is kept among the last runs; the oldest beyond them go.
    void PruneRuns();
    // The file the run goes to; "" when there is none (with `runs` the runs folder when used).
    std::string ChoosePath(std::string& runs) const;

    PlayerContext& context_;
    std::FILE* run_ = nullptr;
    std::string runPath_;
    bool runInRuns_ = false;   // kept among the last runs (not a file --record named)
    bool playBegan_ = false;   // the run left the title
    bool gameStarted_ = false; // the game's platform and data started (the loop's Started)
    int runFiles_ = 0;         // run files this start has begun (a Restart begins another)
    InputScriptWriter runWriter_;
    std::string runText_; // what the run file holds, kept for best-run.txt
    int framesSinceFlush_ = 0;
    bool recordFailed_ = false;
    bool practiceRun_ = false;
};
