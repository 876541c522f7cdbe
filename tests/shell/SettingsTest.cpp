#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "shell/UserFiles.h"

using namespace shell;

namespace {

std::string Slurp(const std::string& path) {
    std::string text;
    ReadWholeFile(path, &text, nullptr, std::size_t{64} << 20);
    return text;
}

// Every entry away from its default.
Settings Changed() {
    Settings s;
    s.bindings.keys = {{{0x1E}, {0x20}, {kKeySpace, 0x11}, {0x1D}}};
    // Save state with no button at all, load state with two.
    s.bindings.pad = {{{static_cast<int>(PadButton::North)},
                       {static_cast<int>(PadButton::RightShoulder)},
                       {},
                       {static_cast<int>(PadButton::West), static_cast<int>(PadButton::East)}}};
    s.musicVolume = 3;
    s.mute = true;
    s.scale = kScaleFit;
    s.fullscreen = true;
    s.vsync = false;
    s.pauseOnFocusLoss = false;
    s.overlays = false;
    s.effectsVolume = 2;
    s.hurtFlash = false;
    s.highContrastClock = true;
    s.splits = SplitsPanel::Full;
    s.ghost = false;
    return s;
}

} // namespace

TEST(SettingsFile, WrittenTextReadsBackWithoutWarnings) {
    for (const Settings& s : {Settings{}, Changed(), FirstStartSettings(3840, 2160)}) {
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(SettingsText(s), "settings.toml", &warnings), s);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    // The file names keys as the Settings menu does, never by scan code, and holds no secrets
    // of layout.
    for (const Settings& s : {Settings{}, Changed()}) {
        const std::string text = SettingsText(s);
        EXPECT_EQ(text.find("0x"), std::string::npos) << text;
    }
    const std::string text = SettingsText(Settings{});
    EXPECT_NE(text.find("\nleft = [\"Left\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\njump = [\"Z\"]\n"), std::string::npos) << text;
    EXPECT_NE(SettingsText(Changed()).find("\njump = [\"Space\", \"W\"]\n"), std::string::npos);
    EXPECT_NE(text.find("shoot = [\"west\", \"east\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("save_state = [\"left_shoulder\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("load_state = [\"right_shoulder\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nghost = true  # "), std::string::npos) << text;
    // A practice action without a button is written as an empty list.
    EXPECT_NE(SettingsText(Changed()).find("\nsave_state = []\n"), std::string::npos);
}

// A game that changed every entry saves every one of them over a file no other game touched.
TEST(SettingsFile, ASaveKeepsEveryEntryThisGameChanged) {
    EXPECT_EQ(MergeChanges(Settings{}, Settings{}, Changed()), Changed());
    // And only those: what another game changed on disk stays.
    Settings onDisk;
    onDisk.splits = SplitsPanel::Compact;
    Settings now;
    now.hurtFlash = false;
    Settings expected = onDisk;
    expected.hurtFlash = false;
    EXPECT_EQ(MergeChanges(onDisk, Settings{}, now), expected);

    // The ghost: turned off here, it is saved off; turned off by the other game and left alone
    // here, it stays off; turned back on here over the other game's off, it is on.
    Settings noGhost;
    noGhost.ghost = false;
    EXPECT_FALSE(MergeChanges(Settings{}, Settings{}, noGhost).ghost);
    EXPECT_FALSE(MergeChanges(noGhost, Settings{}, now).ghost);
    EXPECT_TRUE(MergeChanges(noGhost, noGhost, Settings{}).ghost);
}

// A file with every entry changed, one line of which is broken in some way: that line gives
// exactly one warning with the file's name and the line's number, its entry keeps the default,
// and every other entry is read.
TEST(SettingsFile, ABrokenLineWarnsOnceAndTheRestIsRead) {
    struct Case {
        const char* find;                        // the line to break, as SettingsText writes it
        const char* replace;                     // what it becomes
        const char* says;                        // part of the warning
        std::function<void(Settings&)> expected; // the entry back at its default
    };
    const Settings defaults;
    const std::vector<Case> cases = {
        {"mute = true", "mute = maybe", "left out", [](Settings& s) { s.mute = false; }},
        {"mute = true", "mute = \"yes\"", "true or false", [](Settings& s) { s.mute = false; }},
        {"music_volume = 3", "music_volume = 11", "0 to 10",
         [](Settings& s) { s.musicVolume = 10; }},
        {"music_volume = 3", "music_volume = 2.5", "0 to 10",
         [](Settings& s) { s.musicVolume = 10; }},
        {"scale = \"fit\"", "scale = 5", "\"fit\"", [](Settings& s) { s.scale = 1; }},
        {"scale = \"fit\"", "scale = \"huge\"", "\"fit\"", [](Settings& s) { s.scale = 1; }},
        {"jump = [\"Space\", \"W\"]", "jump = [0x01]", "Esc is kept",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [0x19]", "P is kept",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [0x39, 0x3F]", "F5 is kept for saving a state",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"shoot = [\"Left Ctrl\"]", "shoot = [0x42]", "F8 is kept for loading a state",
         [&](Settings& s) { s.bindings.keys[3] = defaults.bindings.keys[3]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [0x39, 0x11, 0x2C]", "one or two",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = []", "one or two",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = 0x39", "a list",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [0x7E]", "no key",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        // shoot takes Space, which jump holds: shoot (the later one) goes back to X
        {"shoot = [\"Left Ctrl\"]", "shoot = [0x39]", "shares a key with keys.jump",
         [&](Settings& s) { s.bindings.keys[3] = defaults.bindings.keys[3]; }},
        // by name, as the game writes them
        {"jump = [\"Space\", \"W\"]", "jump = [\"Space\", \"Hop\"]", "no key is named \"Hop\"",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [\"esc\"]", "Esc is kept",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [\"Space\", \"space\"]", "the same one twice",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = [true]", "a key is a name such as",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"jump = [\"Space\", \"W\"]", "jump = \"Space\"", "expected a list such as [\"Z\"]",
         [&](Settings& s) { s.bindings.keys[2] = defaults.bindings.keys[2]; }},
        {"shoot = [\"Left Ctrl\"]", "shoot = [\"W\"]",
         "shares a key with keys.jump; using shoot = [\"X\"]",
         [&](Settings& s) { s.bindings.keys[3] = defaults.bindings.keys[3]; }},
        {"jump = [\"north\"]", "jump = [\"start\"]", "south, east",
         [&](Settings& s) { s.bindings.pad[0] = defaults.bindings.pad[0]; }},
        {"jump = [\"north\"]", "jump = []", "takes one or two",
         [&](Settings& s) { s.bindings.pad[0] = defaults.bindings.pad[0]; }},
        {"save_state = []", "save_state = [\"west\", \"east\", \"north\"]",
         "takes none, one or two",
         [&](Settings& s) { s.bindings.pad[2] = defaults.bindings.pad[2]; }},
        {"save_state = []", "save_state = [\"select\"]", "south, east",
         [&](Settings& s) { s.bindings.pad[2] = defaults.bindings.pad[2]; }},
        // load state takes north, which jump holds; its own default, the right shoulder, is
        // shoot's here, so it is left with none
        {"load_state = [\"west\", \"east\"]", "load_state = [\"north\"]",
         "pad.load_state shares a button with pad.jump; using load_state = []",
         [](Settings& s) { s.bindings.pad[3].clear(); }},
        {"ghost = false", "ghost = \"off\"", "display.ghost: expected true or false; using true",
         [](Settings& s) { s.ghost = true; }},
        {"overlays = false", "overlay = false", "unknown entry display.overlay",
         [](Settings& s) { s.overlays = true; }},
        {"effects_volume = 2", "effects_volume = -1", "0 to 10",
         [](Settings& s) { s.effectsVolume = 7; }},
        {"hurt_flash = false", "hurt_flash = 0", "true or false",
         [](Settings& s) { s.hurtFlash = true; }},
        {"high_contrast_clock = true", "high_contrast_clock = \"yes\"", "true or false",
         [](Settings& s) { s.highContrastClock = false; }},
        {"splits = \"full\"", "splits = \"big\"", "\"off\", \"compact\" or \"full\"",
         [](Settings& s) { s.splits = SplitsPanel::Off; }},
        {"splits = \"full\"", "splits = true", "using \"off\"",
         [](Settings& s) { s.splits = SplitsPanel::Off; }},
        {"[window]", "[window", "the table is left out",
         [](Settings& s) {
             s.scale = 1;
             s.fullscreen = false;
             s.vsync = true;
             s.pauseOnFocusLoss = true;
         }},
        {"[display]", "[screen]", "unknown entry screen",
         [](Settings& s) {
             s.overlays = true;
             s.hurtFlash = true;
             s.highContrastClock = false;
             s.splits = SplitsPanel::Off;
             s.ghost = true;
         }},
    };
    const std::string base = SettingsText(Changed());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace);
        const std::size_t at = base.find(c.find);
        ASSERT_NE(at, std::string::npos);
        std::string text = base;
        text.replace(at, std::string(c.find).size(), c.replace);
        const int line =
            1 + static_cast<int>(
                    std::count(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(at), '\n'));

        std::vector<std::string> warnings;
        const Settings read = ParseSettings(text, "/cfg/settings.toml", &warnings);
        Settings expected = Changed();
        c.expected(expected);
        EXPECT_EQ(read, expected);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("/cfg/settings.toml:" + std::to_string(line) + ": ", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
}

// A file written before the practice buttons existed names only jump and shoot. Where it gave
// a shoulder to one of them, the practice action whose default that shoulder is goes without,
// and nothing is said: the player's buttons stay as they were.
TEST(SettingsFile, AFileWithoutThePracticeButtonsKeepsItsOwnPadButtons) {
    const int left = static_cast<int>(PadButton::LeftShoulder);
    const int right = static_cast<int>(PadButton::RightShoulder);
    const int south = static_cast<int>(PadButton::South);
    const int west = static_cast<int>(PadButton::West);
    struct Case {
        const char* pad;
        std::array<std::vector<int>, kPadActionCount> expected;
    };
    for (const Case& c : {
             Case{"jump = [\"south\"]\nshoot = [\"right_shoulder\"]\n",
                  {{{south}, {right}, {left}, {}}}},
             Case{"jump = [\"left_shoulder\", \"right_shoulder\"]\nshoot = [\"west\"]\n",
                  {{{left, right}, {west}, {}, {}}}},
             Case{"save_state = [\"right_shoulder\"]\n",
                  {{{south}, Bindings{}.Buttons(PadAction::Shoot), {right}, {}}}},
             Case{"jump = [\"south\"]\n", Bindings{}.pad},
         }) {
        SCOPED_TRACE(c.pad);
        std::vector<std::string> warnings;
        const Settings read = ParseSettings(std::string("[pad]\n") + c.pad, "s.toml", &warnings);
        EXPECT_EQ(read.bindings.pad, c.expected);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

// Names are read in any case, and the scan codes of files written before keys had names read as
// the same keys; such a file is written with names at the next save.
TEST(SettingsFile, KeysReadByNameInAnyCaseOrByAnOlderFilesScanCode) {
    const std::string byName = "[keys]\nleft = [\"a\"]\nright = [\"D\"]\njump = [\"SPACE\", "
                               "\"w\"]\nshoot = [\"left ctrl\"]\n[sound]\nmute = true\n";
    // settings.toml as the game wrote it before.
    const std::string older = "[keys]\n"
                              "left = [0x1E]  # A\n"
                              "right = [0x20]  # D\n"
                              "jump = [0x39, 0x11]  # Space, W\n"
                              "shoot = [0x1D]  # Left Ctrl\n"
                              "[sound]\n"
                              "mute = true\n";
    for (const std::string& text : {byName, older}) {
        SCOPED_TRACE(text);
        std::vector<std::string> warnings;
        const Settings read = ParseSettings(text, "s.toml", &warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(read.bindings.keys, Changed().bindings.keys);
        EXPECT_TRUE(read.mute);
    }
    // The next save writes the keys by name, whatever it changed.
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    std::ofstream(path) << older;
    SettingsFile file(path);
    Settings now = file.Load().settings;
    now.musicVolume = 4;
    ASSERT_TRUE(file.Save(now, nullptr));
    const std::string saved = Slurp(path);
    EXPECT_EQ(saved.find("0x"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\njump = [\"Space\", \"W\"]\n"), std::string::npos) << saved;
    EXPECT_EQ(LoadSettings(path).settings, now);
}

// Every key the menu can bind has a name that reads back as that key alone, in any case; names
// in the file are TOML strings ("\\" for the backslash key).
TEST(KeyNames, EveryKeysNameReadsBackAsThatKey) {
    int named = 0;
    for (int code = 0; code < 0x100; ++code) {
        if (!IsKnownKey(code)) {
            continue;
        }
        ++named;
        const std::string name = KeyName(code);
        std::string upper = name;
        std::string lower = name;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (const std::string& spelling : {name, upper, lower}) {
            int read = -1;
            EXPECT_TRUE(KeyFromName(spelling, &read)) << spelling;
            EXPECT_EQ(read, code) << spelling;
        }
        if (IsReservedKey(code)) {
            continue;
        }
        // Written and read back as shoot's key, where no other action holds it already.
        Settings s;
        const auto& held = s.bindings.keys;
        if (std::none_of(held.begin(), held.end(), [code](const std::vector<int>& keys) {
                return std::find(keys.begin(), keys.end(), code) != keys.end();
            })) {
            s.bindings.keys[3] = {code};
        }
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(SettingsText(s), "s.toml", &warnings), s) << name;
        EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front();
    }
    EXPECT_GT(named, 90);
    int read = -1;
    for (const char* unknown : {"", "Lefty", "key 0x7E", " Z", "Z "}) {
        EXPECT_FALSE(KeyFromName(unknown, &read)) << unknown;
    }
}

TEST(SettingsFile, KeysThatStillClashAfterDefaultsAllGoBack) {
    // right takes Z and jump takes Right: each alone is fine, but jump's default (Z) would
    // then clash with right, so the keys as a whole go back to today's.
    const std::string text = "[keys]\nleft = [0xCB]\nright = [0x2C]\njump = [0x2C, 0xCD]\n";
    std::vector<std::string> warnings;
    const Settings read = ParseSettings(text, "s.toml", &warnings);
    EXPECT_EQ(read.bindings, Bindings{});
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("s.toml:4: keys.jump shares a key with keys.right", 0), 0u)
        << warnings[0];
}

TEST(SettingsFile, MissingFileIsAFirstStartAndSavingMakesTheFolders) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path() + "/config/velkaronde");
    LoadedSettings loaded = LoadSettings(path);
    EXPECT_FALSE(loaded.found);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings, Settings{});

    std::string error;
    ASSERT_TRUE(SaveSettings(path, Changed(), &error)) << error;
    loaded = LoadSettings(path);
    EXPECT_TRUE(loaded.found);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings, Changed());
    EXPECT_EQ(Slurp(path), SettingsText(Changed()));
}

TEST(SettingsFile, AFailedRenameLeavesTheOldFileWholeAndNoTemporaryFile) {
    TempFolder tmp;
    const std::string path = SettingsPath(tmp.Path());
    ASSERT_TRUE(SaveSettings(path, Changed(), nullptr));
    const std::string before = Slurp(path);

    std::string error;
    const RenameFunction failing = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    EXPECT_FALSE(WriteFileAtomically(path, SettingsText(Settings{}), &error, failing));
    EXPECT_NE(error.find("cannot replace " + path), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(tmp.Files(), std::vector<std::string>{"settings.toml"});
}

// A process killed at a random moment of writing leaves the whole old file or the whole new
// one, never a mix or a part.
TEST(SettingsFile, AKillDuringTheWriteLeavesOneWholeFile) {
    TempFolder tmp;
    const std::string path = tmp.Path() + "/big.toml";
    // Large enough, and killed often enough, that some kills land inside a write (a file
    // written in place fails this test).
    const std::string a(4 << 20, 'a');
    const std::string b(4 << 20, 'b');
    ASSERT_TRUE(WriteFileAtomically(path, a));
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                WriteFileAtomically(path, i % 2 == 0 ? b : a);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Killed, not crashed on its own.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const std::string now = Slurp(path);
        EXPECT_TRUE(now == a || now == b) << "a file of " << now.size() << " bytes";
    }
}

TEST(SettingsFile, AFirstStartWritesTheFileForTheDesktopAndALaterStartReadsIt) {
    TempFolder tmp;
    const std::string folder = tmp.Path() + "/velkaronde";
    LoadedSettings first = StartSettings(folder, 1920, 1048);
    EXPECT_FALSE(first.found);
    EXPECT_TRUE(first.warnings.empty());
    EXPECT_EQ(first.settings.scale, 2);
    EXPECT_EQ(Slurp(SettingsPath(folder)), SettingsText(first.settings));

    // The player edits the file; a later start on another desktop keeps what the file says.
    std::ofstream(SettingsPath(folder)) << "[window]\nscale = 3\nvsync = off\n";
    const LoadedSettings later = StartSettings(folder, 1024, 768);
    EXPECT_TRUE(later.found);
    EXPECT_EQ(later.settings.scale, 3);
    ASSERT_EQ(later.warnings.size(), 1u);
    // Not rewritten: the broken line stays for the player to see.
    EXPECT_EQ(Slurp(SettingsPath(folder)), "[window]\nscale = 3\nvsync = off\n");

    // No folder: nothing read or written.
    EXPECT_EQ(StartSettings("", 1920, 1048).settings, Settings{});
}

TEST(ConfigFolder, FollowsTheXdgRules) {
    EXPECT_EQ(ConfigFolder("/x/cfg", "/home/p"), "/x/cfg/velkaronde");
    EXPECT_EQ(ConfigFolder("relative/cfg", "/home/p"), "/home/p/.config/velkaronde");
    EXPECT_EQ(ConfigFolder("", "/home/p"), "/home/p/.config/velkaronde");
    EXPECT_EQ(ConfigFolder(nullptr, "/home/p"), "/home/p/.config/velkaronde");
    EXPECT_EQ(ConfigFolder(nullptr, nullptr), "");
    EXPECT_EQ(ConfigFolder(nullptr, "not/absolute"), "");
}

TEST(UserFolders, DataHomeAndPicturesFollowTheXdgRules) {
    EXPECT_EQ(DataHomeFolder("/x/data", "/home/p"), "/x/data/velkaronde");
    EXPECT_EQ(DataHomeFolder("rel", "/home/p"), "/home/p/.local/share/velkaronde");
    EXPECT_EQ(DataHomeFolder(nullptr, nullptr), "");

    TempFolder home;
    const std::string config = home.Path() + "/.config";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(home.Path() + "/Bilder");
    const struct {
        const char* line;
        std::string folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.Path() + "/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", ""}, // not made: no Pictures folder
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},        // the home itself means none is set
        {"XDG_PICTURES_DIR=\"relative\"\n", ""},
        {"# nothing\n", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(config + "/user-dirs.dirs", c.line));
        EXPECT_EQ(PicturesFolder(nullptr, home.Path().c_str()), c.folder) << c.line;
    }
}

TEST(UserFolders, StampedNamesAreUniqueAndRotationDropsTheOldest) {
    const std::time_t when = 1797340314; // a fixed moment; its local time names the file
    const std::string first = StampedName("run-", when, ".txt");
    EXPECT_EQ(first.rfind("run-20", 0), 0u);
    EXPECT_EQ(first.size(), std::string("run-2026-12-15_13-11-54.txt").size());
    const std::string second =
        StampedName("run-", when, ".txt", [&first](const std::string& n) { return n == first; });
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.txt");

    TempFolder folder;
    for (const char* name : {"run-2026-01-02_00-00-00.txt", "run-2025-12-31_23-59-59.txt",
                             "run-2026-03-01_10-00-00.txt", "other.txt", "run-.txt"}) {
        ASSERT_TRUE(WriteFileAtomically(folder.Path() + "/" + name, "x"));
    }
    EXPECT_EQ(
        OldestBeyond(folder.Path(), "run-", ".txt", 1),
        (std::vector<std::string>{"run-2025-12-31_23-59-59.txt", "run-2026-01-02_00-00-00.txt"}));
    EXPECT_TRUE(OldestBeyond(folder.Path(), "run-", ".txt", 3).empty());
    EXPECT_TRUE(OldestBeyond(folder.Path() + "/none", "run-", ".txt", 0).empty());
}

// Restarts within one second give "-2", "-3"... "-10" after the second's first name: the age
// of a name is its stamp, then its number, the plain name being the first of its second (as
// text, "-" sorts before "." and "-10" before "-2", which would take newer runs for older).
TEST(UserFolders, RotationCountsNumberedNamesAfterTheFirstOfTheirSecond) {
    const std::vector<std::string> byAge = {
        "run-2026-12-18_05-01-01-3.txt", // the end of an earlier second
        "run-2026-12-18_05-01-02.txt",    "run-2026-12-18_05-01-02-2.txt",
        "run-2026-12-18_05-01-02-3.txt",  "run-2026-12-18_05-01-02-9.txt",
        "run-2026-12-18_05-01-02-10.txt", "run-2026-12-18_05-01-02-11.txt",
        "run-2026-12-18_05-01-03.txt", // the next second
    };
    TempFolder folder;
    for (auto name = byAge.rbegin(); name != byAge.rend(); ++name) {
        ASSERT_TRUE(WriteFileAtomically(folder.Path() + "/" + *name, "x"));
    }
    for (std::size_t keep = 0; keep <= byAge.size(); ++keep) {
        EXPECT_EQ(OldestBeyond(folder.Path(), "run-", ".txt", keep),
                  std::vector<std::string>(byAge.begin(), byAge.end() - keep))
            << "keeping " << keep;
    }
}

// The room is the usable desktop less the title bar (GetWindowRoom): 1920 x 1080 with a 32-pixel
// title bar leaves 1920 x 1048, 1280 x 1024 leaves 1280 x 992.
TEST(FirstStart, LargestWholeScaleWhoseWindowFitsTheRoom) {
    struct Case {
        int w, h, scale;
    };
    for (const Case c :
         {Case{640, 480, 1}, Case{1366, 736, 1}, Case{1920, 1048, 2}, Case{1280, 992, 2},
          Case{1279, 992, 1}, Case{1280, 959, 1}, Case{1920, 1440, 3}, Case{2560, 1408, 2},
          Case{3840, 2128, 4}, Case{7680, 4288, 4}, Case{0, 0, 1}}) {
        EXPECT_EQ(FirstStartSettings(c.w, c.h).scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(LargestWindowScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
    }
}
