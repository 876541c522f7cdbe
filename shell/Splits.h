// A run's splits against the best run's: for each map of the run's route, the frames spent on
// it and how far ahead or behind the best run was on the same map. Runs on other routes compare
// only the maps they share.
#pragma once

#include <string>
#include <vector>

#include "shell/Records.h"

namespace shell {

struct SplitRow {
    int map = 0;
    int frames = 0;
    bool compared = false; // the best run went through this map too
    int delta = 0;         // frames more than the best run spent there (negative: ahead)
    bool gold = false;     // fewer frames than any finished run before spent on this map

    bool operator==(const SplitRow& o) const {
        return map == o.map && frames == o.frames && compared == o.compared && delta == o.delta &&
               gold == o.gold;
    }
};

// `segments`: the best segments (Records::bestSegments) as they were before this run.
std::vector<SplitRow> CompareSplits(const std::vector<Split>& run, const std::vector<Split>& best,
                                    const std::vector<Split>& segments = {});

// "+1.20", "-0.05", "+1:02.50", "0.00": a difference in frames, 60 a second.
std::string FormatDelta(int frames);
// "12.34" under a minute, else "1:02.50": a split's time.
std::string FormatSplit(int frames);

} // namespace shell
