// The player's best run: the play time left when the boss fell, and how many maps that run's
// route took. Kept in records.toml beside the settings, written atomically.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct Records {
    bool hasBest = false;
    int bestTimeLeft = 0; // frames (60 a second) on the play clock when the boss fell
    int bestMaps = 0;     // maps the route of that run went through

    bool operator==(const Records& o) const {
        return hasBest == o.hasBest && bestTimeLeft == o.bestTimeLeft && bestMaps == o.bestMaps;
    }
};

// A finished run: true, and the records take it, when more time was left than in the best run
// so far (or on the same time, over fewer maps).
bool RecordFinish(Records& records, int timeLeft, int maps);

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
// have finished a better run since this one read it), under the folder's lock; *kept (if
// given) is what the file holds afterwards. False with the error when it cannot be written.
bool SaveBestRecords(const std::string& path, const Records& records, Records* kept,
                     std::string* error);

// records.toml in the folder.
std::string RecordsPath(const std::string& configFolder);

} // namespace shell
