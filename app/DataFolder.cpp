/*
 * Builds an ordered list of candidate folders, tests each for the game's data and hands the first
 * match to the platform. UseGameData drives it: ThisProcessDataSearch gathers the inputs from the
 * process, DataPlaces turns them into candidates without touching the disk, and FindDataFolder
 * probes them with HoldsGameData. Because the inputs travel in a DataSearch, the search itself
 * reads no process state except through relative paths.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/Platform.h"

namespace fs = std::filesystem;

#ifndef VELK_DATA_FROM_EXE
#define VELK_DATA_FROM_EXE ""
#endif

std::vector<DataPlace> DataPlaces(const DataSearch& search) {
    std::vector<DataPlace> places;
    if (!search.requested.empty()) {
        places.push_back({fs::path(search.requested), "--data"});
        return places;
    }
    auto add = [&places](const fs::path& dir, const char* why) {
        if (dir.empty()) {
            return;
        }
        // Normalizing is purely textual, so "/usr/games/../share/velkaronde" matches
        // "/usr/share/velkaronde" and the later one is dropped with its label. Two paths joined by
        // a symbolic link still count as different.
        const fs::path clean = dir.lexically_normal();
        for (const DataPlace& place : places) {
            if (place.dir == clean) {
                return;
            }
        }
        places.push_back({clean, why});
    };
    add(search.workingDir, "working directory");
    add(search.exeDir, "beside the program");
    // Without a known exeDir the relative install path would be resolved against the working
    // directory, so it is left out.
    if (!search.exeDir.empty() && !search.installFromExe.empty()) {
        add(search.exeDir / search.installFromExe, "installed data");
    }
    // Empty or unset means the default; relative entries are not used.
    std::string xdg = search.xdgDataDirs != nullptr ? search.xdgDataDirs : "";
    if (xdg.empty()) {
        xdg = "/usr/local/share/:/usr/share/";
    }
    std::size_t start = 0;
    // The bound includes xdg.size() so that an empty last entry ends the loop normally. "/a::b"
    // yields "/a", an empty entry and "b"; only "/a/velkaronde" is added, as the other two are not
    // absolute.
    while (start <= xdg.size()) {
        std::size_t end = xdg.find(':', start);
        if (end == std::string::npos) {
            end = xdg.size();
        }
        const fs::path entry(xdg.substr(start, end - start));
        if (entry.is_absolute()) {
            add(entry / "velkaronde", "XDG_DATA_DIRS");
        }
        start = end + 1;
    }
    return places;
}

bool HoldsGameData(const fs::path& dir, std::string* lack) {
    // The error_code overloads keep the probes from throwing: a folder that cannot be read counts
    // as not holding the data, and the search moves on.
    std::error_code ec;
    if (fs::is_regular_file(dir / "file.dat", ec) ||
        fs::is_regular_file(dir / "file/mapdata/map0.csv", ec) ||
        fs::is_regular_file(dir / "file/mapdata.dat", ec)) {
        return true;
    }
    if (lack != nullptr) {
        if (!fs::is_directory(dir, ec)) {
            *lack = fs::exists(dir, ec) ? "not a folder" : "no such folder";
        } else if (fs::is_directory(dir / "file", ec)) {
            *lack = "its file/ has no mapdata/map0.csv";
        } else {
            *lack = "no file/ and no file.dat";
        }
    }
    return false;
}

bool FindDataFolder(const DataSearch& search, fs::path& found, std::string& error) {
    const std::vector<DataPlace> places = DataPlaces(search);
    std::string looked;
    for (const DataPlace& place : places) {
        std::string lack;
        if (HoldsGameData(place.dir, &lack)) {
            found = place.dir;
            return true;
        }
        // Each failed place adds its own line, used only if no place matches; `found` is then left
        // as it was.
        looked += "\n  " + place.dir.string() + " (" + place.why + "): " + lack;
    }
    error = "cannot find the game's data (file/ with mapdata/map0.csv, or file.dat); looked in:" +
            looked;
    return false;
}

DataSearch ThisProcessDataSearch(const std::string& requested) {
    DataSearch search;
    search.requested = requested;
    std::error_code ec;
    search.workingDir = fs::current_path(ec);
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Tests the link read alone. If it failed, exeDir stays empty and DataPlaces skips both places
    // that depend on it.
    if (!ec) {
        search.exeDir = exe.parent_path();
    }
    search.installFromExe = VELK_DATA_FROM_EXE;
    search.xdgDataDirs = std::getenv("XDG_DATA_DIRS");
    return search;
}

bool UseGameData(const std::string& requested, std::string& error) {
    fs::path found;
    if (!FindDataFolder(ThisProcessDataSearch(requested), found, error)) {
        return false;
    }
    SetDataFolder(found.c_str());
    return true;
}
