#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Dirs(const DataSearch& search) {
    std::vector<std::string> dirs;
    for (const DataPlace& place : DataPlaces(search)) {
        dirs.push_back(place.dir.string() + " (" + place.why + ")");
    }
    return dirs;
}

DataSearch Installed() {
    DataSearch search;
    search.workingDir = "/home/p";
    search.exeDir = "/usr/games";
    search.installFromExe = "../share/velkaronde";
    search.xdgDataDirs = "/opt/share:/usr/share";
    return search;
}

TEST(DataPlaces, InOrderEachOnce) {
    struct Case {
        const char* name;
        DataSearch search;
        std::vector<std::string> want;
    };
    DataSearch requested = Installed();
    requested.requested = "mods/big";
    DataSearch unset = Installed();
    unset.xdgDataDirs = nullptr;
    DataSearch empty = Installed();
    empty.xdgDataDirs = "";
    DataSearch odd = Installed();
    odd.xdgDataDirs = "::relative/share:/srv//share/:/usr/share";
    DataSearch inPlace = Installed();
    inPlace.workingDir = "/usr/games"; // started from the program's own folder
    DataSearch unknown;                // no working directory or program path known
    unknown.installFromExe = "../share/velkaronde";
    unknown.xdgDataDirs = "/usr/share";
    DataSearch absolute = Installed();
    absolute.installFromExe = "/opt/velkaronde/data";

    const std::vector<Case> cases = {
        {"installed",
         Installed(),
         {"/home/p (working directory)", "/usr/games (beside the program)",
          "/usr/share/velkaronde (installed data)", "/opt/share/velkaronde (XDG_DATA_DIRS)"}},
        {"--data is the only place", requested, {"mods/big (--data)"}},
        {"XDG_DATA_DIRS unset",
         unset,
         {"/home/p (working directory)", "/usr/games (beside the program)",
          "/usr/share/velkaronde (installed data)", "/usr/local/share/velkaronde (XDG_DATA_DIRS)"}},
        {"XDG_DATA_DIRS empty",
         empty,
         {"/home/p (working directory)", "/usr/games (beside the program)",
          "/usr/share/velkaronde (installed data)", "/usr/local/share/velkaronde (XDG_DATA_DIRS)"}},
        {"empty and relative entries skipped",
         odd,
         {"/home/p (working directory)", "/usr/games (beside the program)",
          "/usr/share/velkaronde (installed data)", "/srv/share/velkaronde (XDG_DATA_DIRS)"}},
        {"working directory is the program's",
         inPlace,
         {"/usr/games (working directory)", "/usr/share/velkaronde (installed data)",
          "/opt/share/velkaronde (XDG_DATA_DIRS)"}},
        {"nothing known", unknown, {"/usr/share/velkaronde (XDG_DATA_DIRS)"}},
        {"absolute install path",
         absolute,
         {"/home/p (working directory)", "/usr/games (beside the program)",
          "/opt/velkaronde/data (installed data)", "/opt/share/velkaronde (XDG_DATA_DIRS)",
          "/usr/share/velkaronde (XDG_DATA_DIRS)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dirs(c.search), c.want) << c.name;
    }
}

class DataFolderOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velk-datafolder-" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* dir : {"cwd", "prefix/games", "prefix/share/velkaronde", "xdg"}) {
            fs::create_directories(root_ / dir);
        }
        search_.workingDir = root_ / "cwd";
        search_.exeDir = root_ / "prefix/games";
        search_.installFromExe = "../share/velkaronde";
        xdg_ = (root_ / "xdg").string();
        search_.xdgDataDirs = xdg_.c_str();
    }
    void TearDown() override { fs::remove_all(root_); }

    // A data folder as the game has it, down to its first map.
    static void MakeData(const fs::path& dir) {
        fs::create_directories(dir / "file/mapdata");
        std::ofstream(dir / "file/mapdata/map0.csv") << "width,20\n";
    }

    fs::path root_;
    DataSearch search_;
    std::string xdg_;
};

TEST_F(DataFolderOnDisk, FirstPlaceHoldingTheDataWins) {
    fs::path found;
    std::string error;
    // Only the installed data: found through the path relative to the program.
    MakeData(root_ / "prefix/share/velkaronde");
    ASSERT_TRUE(FindDataFolder(search_, found, error)) << error;
    EXPECT_EQ(found, root_ / "prefix/share/velkaronde");

    // An archive standing in for file/ in the working directory comes first.
    std::ofstream(root_ / "cwd/file.dat") << "zip";
    ASSERT_TRUE(FindDataFolder(search_, found, error)) << error;
    EXPECT_EQ(found, root_ / "cwd");

    // A plain file named `file` is not a data folder.
    fs::remove(root_ / "cwd/file.dat");
    std::ofstream(root_ / "cwd/file") << "not a folder";
    ASSERT_TRUE(FindDataFolder(search_, found, error)) << error;
    EXPECT_EQ(found, root_ / "prefix/share/velkaronde");

    // --data without the data fails, though the installed data is there.
    search_.requested = (root_ / "xdg").string();
    EXPECT_FALSE(FindDataFolder(search_, found, error));
}

TEST_F(DataFolderOnDisk, MissingDataNamesEveryPlaceOnce) {
    fs::path found = "unchanged";
    std::string error;
    ASSERT_FALSE(FindDataFolder(search_, found, error));
    EXPECT_EQ(found, "unchanged");
    const std::string want =
        "cannot find the game's data (file/ with mapdata/map0.csv, or file.dat); looked in:\n  " +
        (root_ / "cwd").string() + " (working directory): no file/ and no file.dat\n  " +
        (root_ / "prefix/games").string() + " (beside the program): no file/ and no file.dat\n  " +
        (root_ / "prefix/share/velkaronde").string() +
        " (installed data): no file/ and no file.dat\n  " + (root_ / "xdg/velkaronde").string() +
        " (XDG_DATA_DIRS): no such folder";
    EXPECT_EQ(error, want);
}

// A stray file/ folder in the working directory (a project of the player's own) once stopped the
// installed game with "file/mapdata/map0.csv: the map file is missing". A place counts only when
// it holds the game's data; the search goes on past it, and says what each place lacked.
TEST_F(DataFolderOnDisk, AStrayFileFolderIsPassedOver) {
    fs::create_directories(root_ / "cwd/file/notes");
    fs::create_directories(root_ / "prefix/games/file/mapdata"); // the maps' folder, but no map
    std::ofstream(root_ / "prefix/games/file.dat/x") << "a folder named file.dat";
    MakeData(root_ / "prefix/share/velkaronde");
    fs::path found;
    std::string error;
    ASSERT_TRUE(FindDataFolder(search_, found, error)) << error;
    EXPECT_EQ(found, root_ / "prefix/share/velkaronde");

    // The maps packed into file/mapdata.dat stand in for their folder.
    std::ofstream(root_ / "cwd/file/mapdata.dat") << "zip";
    ASSERT_TRUE(FindDataFolder(search_, found, error)) << error;
    EXPECT_EQ(found, root_ / "cwd");
    fs::remove(root_ / "cwd/file/mapdata.dat");

    fs::remove_all(root_ / "prefix/share/velkaronde/file");
    ASSERT_FALSE(FindDataFolder(search_, found, error));
    for (const std::string& line :
         {(root_ / "cwd").string() + " (working directory): its file/ has no mapdata/map0.csv",
          (root_ / "prefix/games").string() +
              " (beside the program): its file/ has no mapdata/map0.csv"}) {
        EXPECT_NE(error.find("\n  " + line + "\n"), std::string::npos) << error;
    }

    // --data is held to the same rule.
    search_.requested = (root_ / "cwd").string();
    ASSERT_FALSE(FindDataFolder(search_, found, error));
    EXPECT_NE(error.find("(--data): its file/ has no mapdata/map0.csv"), std::string::npos)
        << error;
}

} // namespace
