// The data checker: everything about a data folder that would make the game load wrongly, show
// something broken or leave part of the world out of reach. Runs on a started platform whose data
// root holds the folder to check (paths are the game's own, "file/...").
#pragma once

#include <string>
#include <vector>

struct SFinding {
    bool problem; // false: a note worth knowing that does not make the data wrong
    std::string line;
};

// Every finding, in the order: catalogue files, enemy table, maps, enemies that leave their map
// within `enemyFrames` frames (none checked for 0), exits, reach.
std::vector<SFinding> CheckDataFolder(int enemyFrames);
