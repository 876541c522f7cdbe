// The player's files against what else may sit in their place (a link to a device, a FIFO, a
// folder, a huge file), against a second game saving into the same folder, and against the
// temporary files a killed save leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "shell/Records.h"
#include "shell/Settings.h"
#include "shell/UserFiles.h"

using namespace shell;

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, &text)) << path;
    return text;
}

// What may stand where settings.toml or records.toml should be, made at path.
struct Hostile {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
};

std::vector<Hostile> HostileFiles() {
    return {
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file"},
        {"a FIFO no one writes",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "a folder, not a file"},
        {"a file over 1 MB",
         [](const std::string& p) { Write(p, std::string((1 << 20) + 1, '#')); },
         "larger than 1 MB"},
    };
}

} // namespace

TEST(PlayerFiles, ReadingTakesRegularFilesUpToTheLimitOnly) {
    TempFolder tmp;
    const std::string path = tmp.Path() + "/f";
    for (const Hostile& h : HostileFiles()) {
        SCOPED_TRACE(h.what);
        std::filesystem::remove_all(path);
        h.make(path);
        std::string text = "untouched";
        std::string problem;
        int err = 0;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadWholeFile(path, &text, &err, kMostPlayerFileBytes, &problem));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(problem, h.says);
        EXPECT_NE(err, 0);
        EXPECT_NE(err, ENOENT);
        EXPECT_EQ(text, "untouched");
    }
    // Exactly at the limit is read; a smaller limit is the caller's to give.
    std::filesystem::remove_all(path);
    Write(path, std::string(1 << 20, '#'));
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, &text));
    EXPECT_EQ(text.size(), std::size_t{1} << 20);
    std::string problem;
    EXPECT_FALSE(ReadWholeFile(path, &text, nullptr, 1000, &problem));
    EXPECT_EQ(problem, "larger than 1000 bytes");
    int err = 0;
    EXPECT_FALSE(ReadWholeFile(tmp.Path() + "/missing", &text, &err));
    EXPECT_EQ(err, ENOENT);
}

// Each hostile file in place of settings.toml or records.toml: one warning naming it, and the
// defaults.
TEST(PlayerFiles, AHostileFileGivesOneWarningNamingItAndTheDefaults) {
    for (const Hostile& h : HostileFiles()) {
        SCOPED_TRACE(h.what);
        TempFolder tmp;
        const std::string settings = SettingsPath(tmp.Path());
        const std::string records = RecordsPath(tmp.Path());
        h.make(settings);
        h.make(records);
        const LoadedSettings s = LoadSettings(settings);
        EXPECT_EQ(s.settings, Settings{});
        ASSERT_EQ(s.warnings.size(), 1u);
        EXPECT_EQ(s.warnings[0].rfind(settings + ": cannot be read (" + h.says, 0), 0u)
            << s.warnings[0];
        const LoadedRecords r = LoadRecords(records);
        EXPECT_EQ(r.records, Records{});
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_EQ(r.warnings[0].rfind(records + ": cannot be read (" + h.says, 0), 0u)
            << r.warnings[0];
    }
}

// Game A mutes and saves; game B, which read the file before, goes full screen and saves: the
// file keeps both. Then A changes its volume: B's full screen stays.
TEST(PlayerFiles, TwoGamesOnOneFolderKeepEachOthersChanges) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    Settings start;
    start.scale = 3;
    ASSERT_TRUE(SaveSettings(path, start, nullptr));

    SettingsFile a(path);
    SettingsFile b(path);
    Settings inA = a.Load().settings;
    Settings inB = b.Load().settings;
    inA.mute = true;
    ASSERT_TRUE(a.Save(inA, nullptr));
    inB.fullscreen = true;
    inB.bindings.Keys(Action::Jump) = {kKeySpace};
    ASSERT_TRUE(b.Save(inB, nullptr));
    inA.musicVolume = 4;
    Settings written;
    ASSERT_TRUE(a.Save(inA, nullptr, &written));

    Settings expected = start;
    expected.mute = true;
    expected.fullscreen = true;
    expected.bindings.Keys(Action::Jump) = {kKeySpace};
    expected.musicVolume = 4;
    EXPECT_EQ(written, expected);
    const LoadedSettings onDisk = LoadSettings(path);
    EXPECT_TRUE(onDisk.warnings.empty());
    EXPECT_EQ(onDisk.settings, expected);
}

// Settings given for one run (the command line's --scale and --fullscreen) are never saved; a
// change the player makes to them afterwards is.
TEST(PlayerFiles, ThisRunsSettingsAreNotSavedButThePlayersChangesAre) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    ASSERT_TRUE(SaveSettings(path, Settings{}, nullptr));
    SettingsFile file(path);
    Settings now = file.Load().settings;
    now.scale = 2;
    now.fullscreen = true;
    file.Unchanged(now);
    now.mute = true; // M
    ASSERT_TRUE(file.Save(now, nullptr));
    Settings expected;
    expected.mute = true;
    EXPECT_EQ(LoadSettings(path).settings, expected);

    now.fullscreen = false; // F11
    ASSERT_TRUE(file.Save(now, nullptr));
    EXPECT_EQ(LoadSettings(path).settings, expected);
    now.fullscreen = true; // F11 again: the player's choice now
    ASSERT_TRUE(file.Save(now, nullptr));
    expected.fullscreen = true;
    EXPECT_EQ(LoadSettings(path).settings, expected);
}

// Two processes saving over and over, each its own entry: no save of one undoes the other's.
TEST(PlayerFiles, TwoProcessesSavingAtOnceLoseNothing) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    ASSERT_TRUE(SaveSettings(path, Settings{}, nullptr));
    constexpr int kSaves = 40;
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0) {
            SettingsFile file(path);
            Settings s = file.Load().settings;
            for (int i = 1; i <= kSaves; ++i) {
                (who == 0 ? s.musicVolume : s.scale) = who == 0 ? i % 11 : 1 + i % 4;
                if (!file.Save(s, nullptr)) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Settings s = LoadSettings(path).settings;
    EXPECT_EQ(s.musicVolume, kSaves % 11);
    EXPECT_EQ(s.scale, 1 + kSaves % 4);
}

// A best time is never lost to a game that saves a worse one later, and the run kept beside it
// is always the one that made it.
TEST(PlayerFiles, TheBetterBestTimeIsKeptWithItsRun) {
    TempFolder tmp;
    const std::string path = RecordsPath(tmp.Path());
    const std::string runPath = tmp.Path() + "/" + kBestRunName;
    const std::vector<Split> splits{{0, 700}, {3, 1200}};
    Records kept;
    ASSERT_TRUE(SaveBestRecords(path, {true, 9000, 2, splits, "", {}}, "run A\n", &kept, nullptr));
    EXPECT_EQ(kept, (Records{true, 9000, 2, splits, kBestRunName, {}}));
    EXPECT_EQ(BestRunPath(path, kept), runPath);
    EXPECT_EQ(Read(runPath), "run A\n");
    // A game that read no records finishes worse, later: neither file changes.
    ASSERT_TRUE(SaveBestRecords(path, {true, 5000, 12, {}, "", {}}, "run B\n", &kept, nullptr));
    EXPECT_EQ(kept, (Records{true, 9000, 2, splits, kBestRunName, {}}));
    EXPECT_EQ(LoadRecords(path).records, kept);
    EXPECT_EQ(Read(runPath), "run A\n");
    // The same time over fewer maps is better; a run that was not kept names no file.
    ASSERT_TRUE(SaveBestRecords(path, {true, 9000, 1, {{0, 2000}}, "", {}}, "", &kept, nullptr));
    EXPECT_EQ(LoadRecords(path).records, (Records{true, 9000, 1, {{0, 2000}}, "", {}}));
    EXPECT_EQ(BestRunPath(path, kept), "");
    ASSERT_TRUE(
        SaveBestRecords(path, {true, 9500, 1, {{0, 1900}}, "", {}}, "run C\n", &kept, nullptr));
    EXPECT_EQ(LoadRecords(path).records, (Records{true, 9500, 1, {{0, 1900}}, kBestRunName, {}}));
    EXPECT_EQ(Read(runPath), "run C\n");
}

// Two games finishing on one config folder: each map keeps the fewer frames of either, whichever
// of them holds the best time.
TEST(PlayerFiles, BestSegmentsOfEveryFinishAreKept) {
    TempFolder tmp;
    const std::string path = RecordsPath(tmp.Path());
    Records kept;
    ASSERT_TRUE(SaveBestRecords(path,
                                {true, 9000, 2, {{0, 700}, {1, 500}}, "", {{0, 700}, {1, 500}}},
                                "run A\n", &kept, nullptr));
    // The other game read the file before; it finishes worse overall, but faster on map 1.
    ASSERT_TRUE(SaveBestRecords(path,
                                {true, 5000, 2, {{0, 900}, {1, 300}}, "", {{0, 900}, {1, 300}}},
                                "run B\n", &kept, nullptr));
    EXPECT_EQ(kept.bestTimeLeft, 9000);
    EXPECT_EQ(kept.bestSegments, (std::vector<Split>{{0, 700}, {1, 300}}));
    EXPECT_EQ(LoadRecords(path).records, kept);
    EXPECT_EQ(Read(tmp.Path() + "/" + kBestRunName), "run A\n");
}

// A run that cannot be written leaves the records as they were.
TEST(PlayerFiles, ARecordIsNotSavedWithoutItsRun) {
    TempFolder tmp;
    const std::string path = RecordsPath(tmp.Path());
    Records kept;
    ASSERT_TRUE(
        SaveBestRecords(path, {true, 5000, 1, {{0, 900}}, "", {}}, "run A\n", &kept, nullptr));
    // A folder where best-run.txt was: the new run cannot be renamed over it.
    const std::string runPath = tmp.Path() + "/" + kBestRunName;
    ASSERT_EQ(::unlink(runPath.c_str()), 0);
    ASSERT_EQ(::mkdir(runPath.c_str(), 0700), 0);
    std::string error;
    EXPECT_FALSE(
        SaveBestRecords(path, {true, 9000, 1, {{0, 800}}, "", {}}, "run B\n", &kept, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LoadRecords(path).records, (Records{true, 5000, 1, {{0, 900}}, kBestRunName, {}}));
}

TEST(PlayerFiles, StaleTemporaryFilesGoAndFreshOnesStay) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    const std::string stale = tmp.Path() + "/.settings.toml.Ab12Cd";
    const std::string fresh = tmp.Path() + "/.settings.toml.Xy34Zw";
    const std::string other = tmp.Path() + "/.records.toml.Ab12Cd";
    for (const std::string& p : {stale, fresh, other, path}) {
        Write(p, "x");
    }
    const utimbuf old{std::time(nullptr) - 120, std::time(nullptr) - 120};
    for (const std::string& p : {stale, other, path}) {
        ASSERT_EQ(::utime(p.c_str(), &old), 0);
    }
    EXPECT_EQ(RemoveStaleTemporaryFiles(path, 60),
              std::vector<std::string>{".settings.toml.Ab12Cd"});
    std::vector<std::string> left = tmp.Files();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".records.toml.Ab12Cd", ".settings.toml.Xy34Zw",
                                              "settings.toml"}));
}
