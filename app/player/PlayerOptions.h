// What the player's features are started with: the folders, the run file, the seed and the
// command line's window, a playback, and what the page leaves out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "input/InputScript.h"
#include "shell/SettingsMenu.h"

struct PlayerShellOptions {
    std::string configFolder;   // settings and records; "" reads and writes none
    std::string dataHome;       // runs/ and screenshots/; "" keeps none
    std::string picturesFolder; // screenshots go here when set (the player's Pictures folder)
    std::string recordPath;     // --record FILE; "" keeps the run in dataHome's runs/
    // What puts a rewritten run file in its place (rename(); tests watch or fail it).
    int (*renameRunFile)(const char* from, const char* to) = nullptr;
    std::string version;
    std::uint64_t seed = 0;
    // From the command line, over the settings for this run only; -1 when not given.
    int scale = -1;
    int fullscreen = -1;
    // A Restart plays on with the same seed (--seed given) instead of a new one from the clock.
    bool keepSeed = false;
    // --play: the recorded run to show (it must outlive the shell); null for a player's game.
    const InputScript* playback = nullptr;
    // The page: Quit goes back to the title (a page is never closed from inside), and the
    // settings menu leaves out what the host has no use for.
    bool quitToTitle = false;
    std::vector<shell::SettingsMenu::Row> hiddenRows;
    // The time the ghost's work (looking through the best run, catching up) may take in a
    // frame, and the most frames of it (tests make it exact by the frames).
    std::chrono::microseconds ghostSlice{3000};
    std::int64_t ghostFramesPerFrame = INT64_MAX;
};
