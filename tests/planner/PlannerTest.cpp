// The planner's script writing, read back with the replay tool's own parser; and the planner
// itself, picking up the kept full playthrough in its ending and planning on to the title.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/InputScript.h"
#include "tools/planner/Keys.h"
#include "tools/planner/Script.h"

namespace fs = std::filesystem;
using planner::kJump;
using planner::kLeft;
using planner::kRight;
using planner::kShoot;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every frame of a script as KeyBits.
std::vector<std::uint8_t> FramesOf(const std::string& text) {
    InputScript script;
    InputScriptError error;
    EXPECT_TRUE(script.Parse(text, error)) << error.line << ": " << error.message;
    std::vector<std::uint8_t> frames;
    for (std::int64_t f = 0; f < script.FrameCount(); ++f) {
        frames.push_back(planner::BitsOf(script.FrameAt(f)));
    }
    return frames;
}

TEST(PlannerScript, RunsAreFoldedAndCutAtNotes) {
    const std::vector<std::uint8_t> keys = {
        0, 0, 0, kJump, kRight, kRight, kRight | kJump, kLeft | kRight | kJump | kShoot, 0, 0};
    const std::vector<planner::SNote> notes = {{0, "start"}, {5, "map 1"}, {5, "again"}};
    const std::string text = planner::ScriptText("# head\n", keys, notes);
    EXPECT_EQ(text, "# head\n"
                    "# start\n"
                    "*3\n"
                    "z\n"
                    "right\n"
                    "# map 1\n"
                    "# again\n"
                    "right\n"
                    "right z\n"
                    "left right z x\n"
                    "*2\n");
    EXPECT_EQ(FramesOf(text), keys);
}

TEST(PlannerScript, EveryKeyCombinationReadsBack) {
    std::vector<std::uint8_t> keys;
    for (int bits = 0; bits < 16; ++bits) {
        keys.insert(keys.end(), static_cast<std::size_t>(bits % 3 + 1),
                    static_cast<std::uint8_t>(bits));
    }
    EXPECT_EQ(FramesOf(planner::ScriptText("", keys, {})), keys);
    EXPECT_EQ(planner::ScriptText("", {}, {{0, "nothing"}}), "");
}

// The kept full playthrough, cut in its ending, given to the planner as the run so far: the
// planner sees the ending through the frame snapshot, presses Z for the title and stops there,
// which is where the kept run ends. The whole run, replayed as the prefix and then planned, comes
// out frame for frame as the kept one, notes included.
TEST(Planner, PicksUpARunInTheEndingAndFinishesItAsKept) {
    const fs::path kept = fs::path(VELK_SOURCE_DIR) / "tests/replays/full_playthrough.txt";
    const std::string keptText = ReadAll(kept);
    const std::vector<std::uint8_t> keptFrames = FramesOf(keptText);
    ASSERT_EQ(keptFrames.size(), 8317u);
    // The ending starts in frame 8195; Z is pressed for the title some 90 frames later.
    const std::size_t cut = 8220;

    const fs::path work =
        fs::temp_directory_path() / ("velk-planner-test-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::vector<std::uint8_t> head(keptFrames.begin(), keptFrames.begin() + cut);
    {
        std::ofstream prefix(work / "prefix.txt", std::ios::binary);
        prefix << planner::ScriptText("", head, {});
    }
    const std::string command = "cd '" + std::string(VELK_SOURCE_DIR) + "' && '" +
                                VELK_PLANNER_EXE + "' --prefix '" + (work / "prefix.txt").string() +
                                "' --out '" + (work / "run.txt").string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    const std::string run = ReadAll(work / "run.txt");
    fs::remove_all(work);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    EXPECT_EQ(FramesOf(run), keptFrames);
    // Past the header (which names the command), the two scripts are the same text.
    const auto body = [](const std::string& text) { return text.substr(text.find("\n*150\n")); };
    EXPECT_EQ(body(run), body(keptText));
    EXPECT_NE(run.find("# The boss falls in frame 8134 with 8865 frames left.\n"),
              std::string::npos);
}

} // namespace
