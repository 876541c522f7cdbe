/*
 * Keeps the best finished run and the fewest frames spent on each map, and moves both to and from
 * a TOML file. Loading runs through ParseRecords, which passes each table to its own reader; a
 * broken entry costs a warning and not the rest of the file. RecordsText writes what ParseRecords
 * must be able to read back. SaveBestRecords joins the two halves: under the folder's lock it
 * reads the file again, merges the new run into it and writes the result. The best run is replaced
 * as a whole, while the segments are merged map by map.
 */
#include "shell/Records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "shell/TomlText.h"
#include "shell/UserFiles.h"

namespace shell {

namespace {

// The longest play clock a run can have: 14450 frames to start with and 2400 for each time
// item; far beyond anything a real run shows, but it keeps the figures in int.
constexpr std::int64_t kMostFrames = std::int64_t{100} * 60 * 60;
// The world has 25 maps; no route goes through more.
constexpr std::int64_t kMostMaps = 25;

// "[{ map = 0, frames = 812 }, ...]": each map once, within the world and the clock's figures.
bool ReadSplits(const toml::node& node, std::vector<Split>* splits) {
    // On failure the list may already hold the items before the bad one, so a caller has to clear
    // it.
    const toml::array* array = node.as_array();
    if (array == nullptr) {
        return false;
    }
    for (const toml::node& item : *array) {
        const toml::table* table = item.as_table();
        // A size of exactly two, with both names found below, leaves no room for an unknown third
        // key.
        if (table == nullptr || table->size() != 2) {
            return false;
        }
        // value_exact does not convert, so frames = 812.0 is refused. A missing key gives an empty
        // optional as well.
        const auto map = (*table)["map"].value_exact<std::int64_t>();
        const auto frames = (*table)["frames"].value_exact<std::int64_t>();
        // The ranges are checked in 64 bits, before the casts to int below: maps run from 0 to 24
        // and frames from 0 to 360000.
        if (!map || !frames || *map < 0 || *map >= kMostMaps || *frames < 0 ||
            *frames > kMostFrames) {
            return false;
        }
        if (FindSplit(*splits, static_cast<int>(*map)) != nullptr) {
            return false;
        }
        splits->push_back({static_cast<int>(*map), static_cast<int>(*frames)});
    }
    return true;
}

} // namespace

bool RecordFinish(Records& records, int timeLeft, int maps, std::vector<Split> splits) {
    // With 5400 frames left in both runs, a route of 9 maps beats one of 11. The same time over
    // the same number of maps is not better, so the older run stays.
    const bool better = !records.hasBest || timeLeft > records.bestTimeLeft ||
                        (timeLeft == records.bestTimeLeft && maps < records.bestMaps);
    if (better) {
        // The values go in by position, so they must follow the field order of Records. The
        // temporary is complete before it is assigned, which is why bestSegments can be moved out
        // of the records and back in.
        records = {true, timeLeft, maps, std::move(splits), "", std::move(records.bestSegments)};
    }
    return better;
}

bool RecordSegments(Records& records, const std::vector<Split>& splits) {
    bool fewer = false;
    for (const Split& split : splits) {
        // A kept 950 for a map becomes 900 when the new split has 900, while a kept 850 stays. A
        // map not seen before goes to the end of the list, so the order is that of first arrival.
        auto kept = std::find_if(records.bestSegments.begin(), records.bestSegments.end(),
                                 [&split](const Split& s) { return s.map == split.map; });
        if (kept == records.bestSegments.end()) {
            records.bestSegments.push_back(split);
            fewer = true;
        } else if (split.frames < kept->frames) {
            kept->frames = split.frames;
            fewer = true;
        }
    }
    return fewer;
}

// The pointer leads into the vector passed in, so it is good only until that vector changes or
// goes away.
const Split* FindSplit(const std::vector<Split>& splits, int map) {
    for (const Split& split : splits) {
        if (split.map == map) {
            return &split;
        }
    }
    return nullptr;
}

std::string FormatTimeLeft(int frames) {
    // A negative count would put minus signs inside the text, so it shows as 0:00.00.
    if (frames < 0) {
        frames = 0;
    }
    char text[32];
    // 8123 frames give 2 minutes, 135 % 60 = 15 seconds and 23 frames over; 23 * 100 / 60 is 38,
    // hence "2:15.38". The hundredths are cut, not rounded, so the last frame of a second shows as
    // 98.
    std::snprintf(text, sizeof text, "%d:%02d.%02d", frames / 3600, frames / 60 % 60,
                  frames % 60 * 100 / 60);
    return text;
}

namespace {

// What the [best] table holds, entry by entry, each warned about by itself when broken.
struct BestEntries {
    std::optional<std::int64_t> time;
    std::optional<std::int64_t> maps;
    std::vector<Split> splits;
    // Kept for the line number in a later warning. It points into the parsed document, so it must
    // not outlive it.
    const toml::node* splitsNode = nullptr;
    std::string run;
    bool broken = false; // time or maps was there and broken (already warned about)
};

void ReadBest(const toml::table& table, const std::string& name, BestEntries& best,
              std::vector<std::string>* warnings) {
    // No entry is checked against another here. Whether the splits agree with maps can be told
    // only when the whole table is read, in ParseRecords.
    for (const auto& [entry, value] : table) {
        const auto number = value.value_exact<std::int64_t>();
        if (entry.str() == "time_left_frames") {
            // A wrong type and a number out of range both end as nullopt, so one test below covers
            // the two.
            best.time = number && *number >= 0 && *number <= kMostFrames ? number : std::nullopt;
            if (!best.time) {
                best.broken = true;
                warnings->push_back(toml_text::Where(name, value) +
                                    "best.time_left_frames: expected a number of frames; "
                                    "the best run is left out");
            }
        } else if (entry.str() == "maps") {
            // Zero is refused, since a finished run has been on at least one map.
            best.maps = number && *number >= 1 && *number <= kMostMaps ? number : std::nullopt;
            if (!best.maps) {
                best.broken = true;
                warnings->push_back(toml_text::Where(name, value) +
                                    "best.maps: expected a number of maps; the best run "
                                    "is left out");
            }
        } else if (entry.str() == "run") {
            // Only the name the game writes: the records never point elsewhere.
            if (value.value_exact<std::string>().value_or("") == kBestRunName) {
                best.run = kBestRunName;
            } else {
                warnings->push_back(toml_text::Where(name, value) + "best.run: expected \"" +
                                    kBestRunName + "\"; left out");
            }
        } else if (entry.str() == "splits") {
            best.splitsNode = &value;
            if (!ReadSplits(value, &best.splits)) {
                // Items read before the bad one are dropped too: part of a route would pass for a
                // shorter one.
                best.splits.clear();
                warnings->push_back(toml_text::Where(name, value) +
                                    "best.splits: expected { map = M, frames = N } for each "
                                    "map of the route, each map once; left out");
            }
        } else {
            warnings->push_back(toml_text::Where(name, value) + "unknown entry best." +
                                std::string(entry.str()) + "; left out");
        }
    }
}

void ReadSegments(const toml::table& table, const std::string& name, std::vector<Split>& segments,
                  std::vector<std::string>* warnings) {
    for (const auto& [entry, value] : table) {
        if (entry.str() != "fewest") {
            warnings->push_back(toml_text::Where(name, value) + "unknown entry segments." +
                                std::string(entry.str()) + "; left out");
        } else if (!ReadSplits(value, &segments)) {
            // The fewest frames are taken whole or not at all, for ReadSplits may have stopped
            // halfway.
            segments.clear();
            warnings->push_back(toml_text::Where(name, value) +
                                "segments.fewest: expected { map = M, frames = N } for "
                                "each map, each map once; left out");
        }
    }
}

} // namespace

Records ParseRecords(const std::string& text, const std::string& name,
                     std::vector<std::string>* warnings) {
    Records records;
    const toml::table root = toml_text::ParseLeniently(text, name, warnings);
    const toml::node* bestNode = nullptr;
    BestEntries best;
    std::vector<Split> segments;
    for (const auto& [key, node] : root) {
        // Null when a value stands where a table belongs, so best = 3 ends in the unknown entry
        // warning.
        const toml::table* table = node.as_table();
        if (key.str() == "segments" && table != nullptr) {
            ReadSegments(*table, name, segments, warnings);
        } else if (key.str() == "best" && table != nullptr) {
            bestNode = &node;
            ReadBest(*table, name, best, warnings);
        } else {
            warnings->push_back(toml_text::Where(name, node) + "unknown entry " +
                                std::string(key.str()) + "; left out");
        }
    }
    if (best.time && best.maps) {
        // Nine splits beside maps = 10 are dropped, but the run's time and map count are kept. An
        // empty list passes without a word, as splits may be unknown.
        if (!best.splits.empty() && static_cast<std::int64_t>(best.splits.size()) != *best.maps) {
            // splitsNode is set here: splits are filled only after ReadBest has stored their node.
            warnings->push_back(toml_text::Where(name, *best.splitsNode) +
                                "best.splits: one for each of the route's maps; left out");
            best.splits.clear();
        }
        // The casts lose nothing, since ReadBest has held both numbers to ranges that fit in int.
        records = {true,
                   static_cast<int>(*best.time),
                   static_cast<int>(*best.maps),
                   std::move(best.splits),
                   best.run,
                   {}};
    } else if (bestNode != nullptr && !best.broken) {
        warnings->push_back(toml_text::Where(name, *bestNode) +
                            "best: needs time_left_frames and maps; left out");
    }
    // This must follow the assignment above, which replaces the whole struct and leaves the
    // segments empty. It also keeps them when the best run is left out.
    records.bestSegments = std::move(segments);
    return records;
}

std::string RecordsText(const Records& records) {
    std::string t = "# Velkaronde records: the best finished run, kept by the game. Deleting this\n"
                    "# file forgets it.\n";
    if (!records.bestSegments.empty()) {
        t += "\n[segments]\n"
             "# The fewest frames of play a finished run has spent on each map, by any route.\n"
             "fewest = [\n";
        for (const Split& split : records.bestSegments) {
            // The clock time after the # is for the reader alone; only map and frames are read
            // back.
            t += "    { map = " + std::to_string(split.map) +
                 ", frames = " + std::to_string(split.frames) + " },  # " +
                 FormatTimeLeft(split.frames) + "\n";
        }
        t += "]\n";
    }
    if (!records.hasBest) {
        // Segments may exist without a best run. The line about no finished run would then be
        // untrue, so it is left out.
        return records.bestSegments.empty() ? t + "# No run has reached the end yet.\n" : t;
    }
    t += "\n[best]\n";
    t += "time_left_frames = " + std::to_string(records.bestTimeLeft) +
         "  # play time left when the boss fell, 60 a second: " +
         FormatTimeLeft(records.bestTimeLeft) + "\n";
    t += "maps = " + std::to_string(records.bestMaps) + "  # maps on that run's route\n";
    if (!records.bestRun.empty()) {
        // The name goes in without escaping. kBestRunName needs none, and ReadBest accepts no
        // other.
        t += "run = \"" + records.bestRun +
             "\"  # the run itself, beside this file: velkaronde-replay --verify checks it\n";
    }
    if (!records.bestSplits.empty()) {
        t += "# Frames of play on each map of the route, in the order the run first reached it.\n";
        t += "splits = [\n";
        for (const Split& split : records.bestSplits) {
            t += "    { map = " + std::to_string(split.map) +
                 ", frames = " + std::to_string(split.frames) + " },  # " +
                 FormatTimeLeft(split.frames) + "\n";
        }
        t += "]\n";
    }
    return t;
}

LoadedRecords LoadRecords(const std::string& path) {
    LoadedRecords loaded;
    std::string text;
    int err = 0;
    std::string problem;
    if (!ReadWholeFile(path, &text, &err, kMostPlayerFileBytes, &problem)) {
        // A file that does not exist is the usual state before the first finished run, so it gives
        // empty records and no warning.
        if (err != ENOENT) {
            loaded.warnings.push_back(path + ": cannot be read (" + problem +
                                      "); no best run is kept");
        }
        return loaded;
    }
    loaded.records = ParseRecords(text, path, &loaded.warnings);
    return loaded;
}

bool SaveRecords(const std::string& path, const Records& records, std::string* error) {
    return WriteFileAtomically(path, RecordsText(records), error);
}

bool SaveBestRecords(const std::string& path, const Records& records, const std::string& runText,
                     Records* kept, std::string* error) {
    const std::filesystem::path file(path);
    std::error_code ec;
    // The error_code form keeps a failure from throwing; the writes below are what report an error
    // to the caller.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Held until the function returns, and taken before the read. Otherwise two games could both
    // read the old file, and the later write would lose the earlier one's run.
    const FolderLock lock(file.parent_path().string());
    // A missing file gives empty records, so any finished run is better than it. Warnings about
    // the old file are not passed on.
    Records best = LoadRecords(path).records;
    // Done whether or not the run is the best: a slower run can still hold the fewest frames on
    // one map.
    RecordSegments(best, records.bestSegments);
    // RecordFinish also empties best.bestRun, so with no runText the new record names no run file
    // instead of the old run's.
    if (records.hasBest &&
        RecordFinish(best, records.bestTimeLeft, records.bestMaps, records.bestSplits)) {
        // The run goes first: a records file never names a run that is not there. A kill between
        // the two leaves the better run beside the old record, which names the same file.
        if (!runText.empty()) {
            if (!WriteFileAtomically((file.parent_path() / kBestRunName).string(), runText,
                                     error)) {
                // Leaves before the records are written, so the old record stands.
                return false;
            }
            best.bestRun = kBestRunName;
        }
    }
    if (!SaveRecords(path, best, error)) {
        return false;
    }
    // Filled only after the write has succeeded. It may hold another game's better run rather than
    // the one passed in.
    if (kept != nullptr) {
        *kept = best;
    }
    return true;
}

std::string RecordsPath(const std::string& configFolder) {
    return configFolder + "/records.toml";
}

std::string BestRunPath(const std::string& recordsPath, const Records& records) {
    // Without this test the empty name would join to the folder and give the folder's path instead
    // of none.
    if (records.bestRun.empty()) {
        return "";
    }
    return (std::filesystem::path(recordsPath).parent_path() / records.bestRun).string();
}

} // namespace shell
