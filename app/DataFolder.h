// Where the game's data (a folder holding `file/`, or `file.dat` standing in for it) is looked up,
// in this order, taking the first place that holds it (HoldsGameData):
//   1. the folder given with --data, and then nowhere else;
//   2. the working directory;
//   3. the executable's folder;
//   4. the installed data folder, a path relative to the executable's folder fixed at build time
//      ("../share/velkaronde" for /usr/games/velkaronde), so a moved install still finds it;
//   5. `velkaronde` under each entry of XDG_DATA_DIRS (/usr/local/share:/usr/share when unset).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct DataPlace {
    std::filesystem::path dir;
    const char* why; // "--data", "working directory", ...
};

struct DataSearch {
    std::string requested;             // --data DIR; empty when not given
    std::filesystem::path workingDir;  // empty when unknown
    std::filesystem::path exeDir;      // empty when unknown
    std::string installFromExe;        // relative path from exeDir; empty for none
    const char* xdgDataDirs = nullptr; // the variable's value, nullptr when unset
};

// The places to try, in order, each once (a later duplicate of a folder is dropped).
std::vector<DataPlace> DataPlaces(const DataSearch& search);

// True when dir holds the game's data: `file.dat`, or a `file/` folder with the first map
// (`file/mapdata/map0.csv`, or `file/mapdata.dat` standing in for its folder). A stray `file/`
// folder of something else does not count. When false, `lack` (if given) says what is missing.
bool HoldsGameData(const std::filesystem::path& dir, std::string* lack = nullptr);

// The first place that holds the data: the game's and every tool's one search. When none does,
// returns false and sets `error` to one message naming every place tried and what it lacked.
bool FindDataFolder(const DataSearch& search, std::filesystem::path& found, std::string& error);

// The search as this process sees it: the working directory, /proc/self/exe, XDG_DATA_DIRS and the
// install path compiled in.
DataSearch ThisProcessDataSearch(const std::string& requested);

// Finds the data for this process and hands it to the platform (before StartPlatform). On failure
// returns false with the message in `error`; nothing is set.
bool UseGameData(const std::string& requested, std::string& error);
