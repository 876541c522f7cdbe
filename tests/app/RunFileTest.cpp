// The player's run files through the shell on the offscreen host: every run that reached play is
// kept in the runs folder (Restarts included, whatever the other names there say), and practice's
// mark never leaves the run file part written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "input/InputScript.h"
#include "platform/Platform.h"
#include "shell/KeyNames.h"

namespace {

constexpr int kZ = shell::kKeyZ;
constexpr int kEsc = shell::kKeyEscape;
constexpr int kDown = shell::kKeyDown;
constexpr int kRight = shell::kKeyRight;

// The title takes Z after its logo (120 frames, after a Restart too).
constexpr int kStartPress = 130;
constexpr int kLogoFrames = 140;

const std::string kHeader = "# velkaronde run: version test, seed 7\n";

// A key held from one loop frame to another (both included).
struct Hold {
    int first;
    int last;
    int key;
};

std::function<void(int)> Holding(const std::vector<Hold>& holds) {
    return [holds](int frame) {
        unsigned char keys[256] = {};
        for (const Hold& hold : holds) {
            if (frame >= hold.first && frame <= hold.last) {
                keys[hold.key] = 1;
            }
        }
        SetScriptedInput(keys, 0);
    };
}

// From loop frame `at`: Esc, Down twice to Restart, Z, Down to Yes, Z held a little; the fresh
// run's title starts at at + 20.
void AddRestart(std::vector<Hold>& holds, int at) {
    holds.insert(holds.end(), {{at, at, kEsc},
                               {at + 4, at + 4, kDown},
                               {at + 8, at + 8, kDown},
                               {at + 12, at + 12, kZ},
                               {at + 16, at + 16, kDown},
                               {at + 20, at + 25, kZ}});
}

// Z past the title, then Right held for a while: a run that reached play.
void AddPlay(std::vector<Hold>& holds, int start) {
    holds.insert(holds.end(), {{start, start + 1, kZ}, {start + 20, start + 80, kRight}});
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

bool HasLineStarting(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0 ||
           text.find("\n" + start) != std::string::npos;
}

// The working folder is `folder` while it lives.
class InFolder {
  public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

TEST(RunFiles, EveryRunThatReachedPlayIsKeptInTheRunsFolderRestartsIncluded) {
    // Three runs that each reach play, two Restarts between them, no --record: all three are in
    // the runs folder, whole, and nothing is written anywhere else (the working folder).
    TempFolder working;
    InFolder in(working.Path());
    ShellRun run;
    run.tweak = [&run](PlayerShellOptions& options) {
        options.recordPath.clear();
        options.dataHome = run.data();
    };
    std::vector<Hold> holds;
    AddPlay(holds, kStartPress);
    AddRestart(holds, 300);
    AddPlay(holds, 300 + 20 + kLogoFrames);
    AddRestart(holds, 600);
    AddPlay(holds, 600 + 20 + kLogoFrames);
    ScriptedPlayer player(900, Holding(holds), run.tracePath());
    ASSERT_EQ(run.Run(player), 0);

    EXPECT_EQ(Names(working.Path()), std::vector<std::string>{}) << "written beside the game";
    const std::string runs = run.data() + "/runs";
    const std::vector<std::string> kept = Names(runs);
    ASSERT_EQ(kept.size(), 3u);
    for (const std::string& name : kept) {
        const std::string text = ReadText(runs + "/" + name);
        EXPECT_EQ(text.rfind(kHeader, 0), 0u) << name;
        EXPECT_TRUE(HasLineStarting(text, "z")) << name << " never left the title:\n" << text;
        EXPECT_TRUE(HasLineStarting(text, "right")) << name << " was not played:\n" << text;
        EXPECT_EQ(text.back(), '\n') << name;
    }
}

TEST(RunFiles, TheRunBeingPlayedIsNeverRotatedAway) {
    // Five runs stamped later than now (a clock that was set back since): the run played now is
    // the oldest by its name, yet it is the one being written. It stays, with the four newest.
    ShellRun run;
    run.tweak = [&run](PlayerShellOptions& options) {
        options.recordPath.clear();
        options.dataHome = run.data();
    };
    const std::string runs = run.data() + "/runs";
    std::filesystem::create_directories(runs);
    for (int second = 1; second <= 5; ++second) {
        std::FILE* file = std::fopen(
            (runs + "/run-2999-01-01_00-00-0" + std::to_string(second) + ".txt").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    std::vector<Hold> holds;
    AddPlay(holds, kStartPress);
    ScriptedPlayer player(240, Holding(holds), run.tracePath());
    ASSERT_EQ(run.Run(player), 0);

    std::vector<std::string> later;
    std::vector<std::string> now;
    for (const std::string& name : Names(runs)) {
        (name.rfind("run-2999-", 0) == 0 ? later : now).push_back(name);
    }
    ASSERT_EQ(now.size(), 1u) << "the run played is gone";
    const std::string text = ReadText(runs + "/" + now[0]);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    EXPECT_TRUE(HasLineStarting(text, "right")) << text;
    EXPECT_EQ(later.size(), 4u);
    EXPECT_EQ(std::count(later.begin(), later.end(), "run-2999-01-01_00-00-01.txt"), 0);
}

// What the run file and its rewritten copy held when the copy was about to take its place.
struct Swap {
    int calls = 0;
    std::string before; // the run file
    std::string after;  // the copy with the mark
    bool fail = false;  // the swap fails (a full disk, say)
};
Swap gSwap;

int WatchSwap(const char* from, const char* to) {
    ++gSwap.calls;
    gSwap.before = ReadText(to);
    gSwap.after = ReadText(from);
    if (gSwap.fail) {
        errno = ENOSPC;
        return -1;
    }
    return std::rename(from, to);
}

TEST(RunFiles, PracticesMarkNeverLeavesTheRunFilePartWritten) {
    // Play, then Esc, Down three times to Practice, Z (practice on: the run is marked), Esc, and
    // play on. The mark goes under the run's first line, so the file is written again: until the
    // marked copy takes its place the run file holds the whole run so far; after it, the marked
    // run goes on in it. A copy that cannot take its place leaves the run file as it was; a link
    // --record named goes on naming the run.
    struct Case {
        const char* what;
        bool fail;
        bool throughLink;
    };
    for (const Case c : {Case{"the swap works", false, false}, Case{"the swap fails", true, false},
                         Case{"--record names a link to the run file", false, true}}) {
        SCOPED_TRACE(c.what);
        gSwap = Swap{};
        gSwap.fail = c.fail;
        ShellRun run;
        const std::string link = run.home.Path() + "/link.txt";
        run.tweak = [&run, &link, c](PlayerShellOptions& options) {
            options.renameRunFile = WatchSwap;
            if (c.throughLink) {
                std::filesystem::create_symlink(run.runPath(), link);
                options.recordPath = link;
            }
        };
        std::vector<Hold> holds;
        AddPlay(holds, kStartPress);
        holds.insert(holds.end(), {{250, 250, kEsc},
                                   {254, 254, kDown},
                                   {258, 258, kDown},
                                   {262, 262, kDown},
                                   {266, 266, kZ},
                                   {270, 270, kEsc},
                                   {290, 340, kRight}});
        ScriptedPlayer player(400, Holding(holds), run.tracePath());
        ASSERT_EQ(run.Run(player), 0);

        ASSERT_EQ(gSwap.calls, 1) << "the marked run did not take the run file's place whole";
        EXPECT_EQ(gSwap.before.rfind(kHeader, 0), 0u);
        EXPECT_EQ(gSwap.before.back(), '\n');
        EXPECT_TRUE(HasLineStarting(gSwap.before, "right")) << gSwap.before;
        EXPECT_EQ(gSwap.after, kHeader + InputScriptWriter::PracticeHeader() +
                                   gSwap.before.substr(kHeader.size()));
        const std::string final = ReadText(run.runPath());
        const std::vector<std::string> left = Names(run.home.Path());
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& n) { return n.rfind(".run.txt.", 0) == 0; }),
                  0)
            << "a copy was left beside the run file";
        if (c.throughLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(link));
        }
        if (c.fail) {
            EXPECT_EQ(final, gSwap.before);
        } else {
            ASSERT_GT(final.size(), gSwap.after.size());
            EXPECT_EQ(final.compare(0, gSwap.after.size(), gSwap.after), 0) << final;
            EXPECT_EQ(final.back(), '\n');
            EXPECT_EQ(final.find(kHeader, 1), std::string::npos) << "the header again:\n" << final;
        }
    }
}

} // namespace
