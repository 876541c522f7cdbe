#include "shell/Records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/TomlText.h"
#include "shell/UserFiles.h"

namespace shell {

namespace {

// The longest play clock a run can have: 14450 frames to start with and 2400 for each time
// item; far beyond anything a real run shows, but it keeps the figures in int.
constexpr std::int64_t kMostFrames = std::int64_t{100} * 60 * 60;
// The world has 25 maps; no route goes through more.
constexpr std::int64_t kMostMaps = 25;

} // namespace

bool RecordFinish(Records& records, int timeLeft, int maps) {
    const bool better = !records.hasBest || timeLeft > records.bestTimeLeft ||
                        (timeLeft == records.bestTimeLeft && maps < records.bestMaps);
    if (better) {
        records = {true, timeLeft, maps};
    }
    return better;
}

std::string FormatTimeLeft(int frames) {
    if (frames < 0) {
        frames = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", frames / 3600, frames / 60 % 60,
                  frames % 60 * 100 / 60);
    return text;
}

Records ParseRecords(const std::string& text, const std::string& name,
                     std::vector<std::string>* warnings) {
    Records records;
    const toml::table root = toml_text::ParseLeniently(text, name, warnings);
    const toml::node* best = nullptr;
    std::optional<std::int64_t> time;
    std::optional<std::int64_t> maps;
    bool broken = false;
    for (const auto& [key, node] : root) {
        const toml::table* table = node.as_table();
        if (key.str() != "best" || table == nullptr) {
            warnings->push_back(toml_text::Where(name, node) + "unknown entry " +
                                std::string(key.str()) + "; left out");
            continue;
        }
        best = &node;
        for (const auto& [entry, value] : *table) {
            const auto number = value.value_exact<std::int64_t>();
            if (entry.str() == "time_left_frames") {
                time = number && *number >= 0 && *number <= kMostFrames ? number : std::nullopt;
                if (!time) {
                    broken = true;
                    warnings->push_back(toml_text::Where(name, value) +
                                        "best.time_left_frames: expected a number of frames; "
                                        "the best run is left out");
                }
            } else if (entry.str() == "maps") {
                maps = number && *number >= 1 && *number <= kMostMaps ? number : std::nullopt;
                if (!maps) {
                    broken = true;
                    warnings->push_back(toml_text::Where(name, value) +
                                        "best.maps: expected a number of maps; the best run "
                                        "is left out");
                }
            } else {
                warnings->push_back(toml_text::Where(name, value) + "unknown entry best." +
                                    std::string(entry.str()) + "; left out");
            }
        }
    }
    if (time && maps) {
        records = {true, static_cast<int>(*time), static_cast<int>(*maps)};
    } else if (best != nullptr && !broken) {
        warnings->push_back(toml_text::Where(name, *best) +
                            "best: needs time_left_frames and maps; left out");
    }
    return records;
}

std::string RecordsText(const Records& records) {
    std::string t = "# Velkaronde records: the best finished run, kept by the game. Deleting this\n"
                    "# file forgets it.\n";
    if (!records.hasBest) {
        return t + "# No run has reached the end yet.\n";
    }
    t += "\n[best]\n";
    t += "time_left_frames = " + std::to_string(records.bestTimeLeft) +
         "  # play time left when the boss fell, 60 a second: " +
         FormatTimeLeft(records.bestTimeLeft) + "\n";
    t += "maps = " + std::to_string(records.bestMaps) + "  # maps on that run's route\n";
    return t;
}

LoadedRecords LoadRecords(const std::string& path) {
    LoadedRecords loaded;
    std::string text;
    int err = 0;
    std::string problem;
    if (!ReadWholeFile(path, &text, &err, kMostPlayerFileBytes, &problem)) {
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

bool SaveBestRecords(const std::string& path, const Records& records, Records* kept,
                     std::string* error) {
    const std::filesystem::path file(path);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const FolderLock lock(file.parent_path().string());
    Records best = LoadRecords(path).records;
    if (records.hasBest) {
        RecordFinish(best, records.bestTimeLeft, records.bestMaps);
    }
    if (!SaveRecords(path, best, error)) {
        return false;
    }
    if (kept != nullptr) {
        *kept = best;
    }
    return true;
}

std::string RecordsPath(const std::string& configFolder) {
    return configFolder + "/records.toml";
}

} // namespace shell
