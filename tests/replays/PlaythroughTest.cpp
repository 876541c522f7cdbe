// The playthroughs kept in tests/replays/, replayed on the shipped data: each goes from the logo
// through the title, every map of the route its header names, the boss, the victory pause and the
// ending, back to the title, with time left when the boss falls. full_playthrough.txt takes the
// main road; the others take the side ways, so that every way through the world is played.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/FrameSnapshot.h"
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Phases by name in failure messages.
void PrintTo(GamePhase phase, std::ostream* out) {
    static const char* const kNames[] = {"Title", "Play", "Ending", "VictoryPause"};
    const auto code = static_cast<std::size_t>(phase);
    *out << (code < 4 ? kNames[code] : "phase " + std::to_string(code));
}

namespace {

// What the test reads of a trace line.
struct SFrame {
    GamePhase phase = GamePhase::Title;
    long long time = 0;
    long long map = 0;
};

struct SScript {
    std::vector<int> route;
    long frames = 0;
};

// The route and the length the planner wrote into the script's heading comments.
SScript ReadHeader(const std::string& path) {
    SScript script;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
        if (line.rfind("# Route:", 0) == 0) {
            std::istringstream maps(line.substr(8));
            int map = 0;
            while (maps >> map) {
                script.route.push_back(map);
            }
        }
        long frames = 0;
        if (std::sscanf(line.c_str(), "# %ld frames in all.", &frames) == 1) {
            script.frames = frames;
        }
    }
    return script;
}

// The first `frames` lines of the run's plain trace, as the suite's plain replay wrote it.
std::vector<SFrame> ReadTrace(const fs::path& trace, long frames) {
    std::vector<SFrame> out;
    std::ifstream in(trace);
    EXPECT_TRUE(in.good()) << "no trace " << trace << ": its replay_plain test did not run";
    std::string line;
    while (static_cast<long>(out.size()) < frames && std::getline(in, line)) {
        // A frame's own fields come before its objects and draws, which are most of the line and
        // are not read here.
        const std::size_t objects = line.find(",\"objs\":");
        if (objects != std::string::npos) {
            line.replace(objects, std::string::npos, "}");
        }
        const Json json = Json::parse(line, nullptr, false);
        if (json.is_discarded()) {
            ADD_FAILURE() << "trace line " << out.size() << " is not JSON: " << line;
            break;
        }
        if (!json.contains("f") || !json.contains("phase") || !json.contains("time") ||
            !json.contains("map")) {
            ADD_FAILURE() << "trace line " << out.size() << " lacks a key: " << line;
            break;
        }
        if (json.at("f").get<long long>() != static_cast<long long>(out.size())) {
            ADD_FAILURE() << "trace line " << out.size() << " is frame " << json.at("f");
            break;
        }
        out.push_back({static_cast<GamePhase>(json.at("phase").get<long long>()),
                       json.at("time").get<long long>(), json.at("map").get<long long>()});
    }
    return out;
}

class Playthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(Playthrough, PlaysTheRouteToTheEndingAndBackToTheTitle) {
    const std::string path = std::string(VELK_SOURCE_DIR) + "/tests/replays/" + GetParam();
    const SScript script = ReadHeader(path);
    ASSERT_GT(script.frames, 0) << "no '# N frames in all.' line in " << path;
    ASSERT_GE(script.route.size(), 2u) << "no '# Route:' line in " << path;

    const std::string name = GetParam();
    const fs::path trace = fs::path(VELK_TRACE_DIR) / (name.substr(0, name.find('.')) + ".jsonl");
    const std::vector<SFrame> frames = ReadTrace(trace, script.frames);
    ASSERT_EQ(static_cast<long>(frames.size()), script.frames);

    std::vector<GamePhase> phases;
    std::vector<int> maps;
    long long timeAtBossDown = 0;
    for (const SFrame& f : frames) {
        if (phases.empty() || phases.back() != f.phase) {
            phases.push_back(f.phase);
            if (f.phase == GamePhase::VictoryPause) {
                timeAtBossDown = f.time;
            }
        }
        if (f.phase == GamePhase::Play && (maps.empty() || maps.back() != f.map)) {
            maps.push_back(static_cast<int>(f.map));
        }
    }
    // Logo and title, play, the victory pause, the ending, the title again: no death on the way.
    EXPECT_EQ(phases,
              (std::vector<GamePhase>{GamePhase::Title, GamePhase::Play, GamePhase::VictoryPause,
                                      GamePhase::Ending, GamePhase::Title}));
    EXPECT_EQ(maps, script.route);
    EXPECT_GT(timeAtBossDown, 0);
    EXPECT_EQ(frames.back().phase, GamePhase::Title);
}

INSTANTIATE_TEST_SUITE_P(Replays, Playthrough,
                         ::testing::Values("full_playthrough.txt", "side_caves.txt",
                                           "side_sky.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

} // namespace
