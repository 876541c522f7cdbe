/*
 * Sets a run's map times against earlier ones and turns frame counts, 60 to a second, into text.
 */
#include "shell/Splits.h"

#include <cstdio>
#include <cstdlib>

namespace shell {

std::vector<SplitRow> CompareSplits(const std::vector<Split>& run, const std::vector<Split>& best,
                                    const std::vector<Split>& segments) {
    std::vector<SplitRow> rows;
    rows.reserve(run.size());
    for (const Split& split : run) {
        SplitRow row{split.map, split.frames, false, 0, false};
        if (const Split* theirs = FindSplit(best, split.map)) {
            row.compared = true;
            row.delta = split.frames - theirs->frames;
        }
        if (const Split* fewest = FindSplit(segments, split.map)) {
            // A tie is not gold, nor is a map without an earlier segment.
            row.gold = split.frames < fewest->frames;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string FormatSplit(int frames) {
    if (frames < 0) {
        frames = 0;
    }
    char text[32];
    if (frames < 3600) {
        std::snprintf(text, sizeof text, "%d.%02d", frames / 60, frames % 60 * 100 / 60);
    } else {
        // 3750 frames give 1:02.50: 1 minute, 62 % 60 = 2 seconds, and the 30 frames left are 50
        // hundredths, rounded down.
        std::snprintf(text, sizeof text, "%d:%02d.%02d", frames / 3600, frames / 60 % 60,
                      frames % 60 * 100 / 60);
    }
    return text;
}

std::string FormatDelta(int frames) {
    if (frames == 0) {
        return "0.00";
    }
    // FormatSplit turns a negative count into 0, so the sign is written apart and the size passed
    // on.
    return (frames < 0 ? "-" : "+") + FormatSplit(std::abs(frames));
}

} // namespace shell
