// Whether the enemies of a map stay on it: each acts on its own, with nobody near, as it would
// before the player comes into view. A walker that falls into a pit or runs off an edge is rarely
// what a map maker means, and the player then never meets it.
#pragma once

#include <vector>

#include "stage/EnemyData.h"
#include "stage/MapData.h"

// 90 seconds of play.
constexpr int kEnemyLintFrames = 5400;

// For each of the map's enemy placements (in map order), the frame (0-based) in which it first
// leaves the map, or -1 if it stays for `frames` frames. An enemy has left once its centre is
// below y 560 or more than 40 pixels past a side edge. The enemies walk on the map's own blocks
// and fire their shots, which fly as in play; the rows of `table` give them their boxes.
std::vector<int> FramesUntilEnemiesLeave(const CMapData& map, const EnemyDataTable& table,
                                         int frames);
