// The player's best run: the play time left when the boss fell, how many maps that run's route
// took and the frames it spent on each of them, and the run itself. Kept in records.toml beside
// the settings, the run in best-run.txt beside it, both written atomically.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The frames of play a run spent on one map of its route, every visit counted.
struct Split {
    int map = 0;
    int frames = 0;

    bool operator==(const Split& o) const { return map == o.map && frames == o.frames; }
};

struct Records {
    bool hasBest = false;
    int bestTimeLeft = 0; // frames (60 a second) on the play clock when the boss fell
    int bestMaps = 0;     // maps the route of that run went through
    // The route's maps in the order the run first reached them; empty when not known (a record
    // kept before splits were).
    std::vector<Split> bestSplits;
    // The run file kept beside records.toml (its name there, kBestRunName); "" when none is.
    std::string bestRun;
    // The fewest frames of play any finished run has spent on each map, whatever its route or
    // time: the map's best segment (a gold split when a run beats it). Kept across best runs.
    std::vector<Split> bestSegments;

    bool operator==(const Records& o) const {
        return hasBest == o.hasBest && bestTimeLeft == o.bestTimeLeft && bestMaps == o.bestMaps &&
               bestSplits == o.bestSplits && bestRun == o.bestRun && bestSegments == o.bestSegments;
    }
};

// A finished run: true, and the records take it, when more time was left than in the best run
// so far (or on the same time, over fewer maps). The records forget the old run's file name and
// keep their best segments.
bool RecordFinish(Records& records, int timeLeft, int maps, std::vector<Split> splits = {});
// A finished run's splits into the best segments: each map keeps the fewer frames. True when a
// map had none yet or the run beat it.
bool RecordSegments(Records& records, const std::vector<Split>& splits);

// The split of `map` in `splits`; null when that route did not go through it.
const Split* FindSplit(const std::vector<Split>& splits, int map);

// "2:15.38" for a play clock of frames.
std::string FormatTimeLeft(int frames);

// Read like the settings: a bad entry gives one warning "name:line: ..." and is left out.
Records ParseRecords(const std::string& text, const std::string& name,
                     std::vector<std::string>* warnings);
std::string RecordsText(const Records& records);

struct LoadedRecords {
    Records records;
    std::vector<std::string> warnings;
};
LoadedRecords LoadRecords(const std::string& path);
bool SaveRecords(const std::string& path, const Records& records, std::string* error);

// Saves the better of `records` and the best run in the file as it is now (another game may
// have finished a better run since this one read it), and the fewer frames of the two on each
// map's best segment, under the folder's lock; *kept (if given) is what the file holds
// afterwards. When `records` is the better one and `runText` is
// not empty, the run is written first to kBestRunName beside the file and the records name it.
// False with the error when either cannot be written (then the file is left as it was).
bool SaveBestRecords(const std::string& path, const Records& records, const std::string& runText,
                     Records* kept, std::string* error);

// records.toml in the folder.
std::string RecordsPath(const std::string& configFolder);

// The best run's file, beside records.toml: a name the rotation of runs/ never touches.
constexpr const char* kBestRunName = "best-run.txt";
// Where the run `records` names lies: beside the records file at `recordsPath`; "" for none.
std::string BestRunPath(const std::string& recordsPath, const Records& records);

} // namespace shell
