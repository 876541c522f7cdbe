// The hotkeys by themselves, with the frame's notes after them: M mutes and unmutes the music
// and saves the choice, once a press; F12 saves the picture before the notes are drawn over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FeatureRig.h"
#include "app/player/FrameNotes.h"
#include "app/player/Hotkeys.h"
#include "platform/tools/PlatformTools.h"
#include "shell/Settings.h"

namespace {

class HotkeysTest : public FeatureTest {
  protected:
    bool SavedMute() const {
        const shell::LoadedSettings saved =
            shell::LoadSettings(shell::SettingsPath(context.options.configFolder));
        EXPECT_TRUE(saved.found);
        return saved.settings.mute;
    }
    std::vector<std::string> Pictures() const {
        std::vector<std::string> found;
        if (std::filesystem::exists(pictures)) {
            for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    Hotkeys hotkeys{context};
    FrameNotes frameNotes{context};
    std::string pictures = home.Path() + "/pictures";
};

TEST_F(HotkeysTest, MTogglesTheMusicAndSavesItOncePerPress) {
    Start({&hotkeys, &frameNotes});
    Step();
    ASSERT_FALSE(context.settings.mute);
    struct Beat {
        int frames;
        bool m;
        bool mute;
        const char* note;
    };
    const Beat beats[] = {
        {1, true, true, "Music muted"},  {20, true, true, "Music muted"}, // held: no new press
        {1, false, true, "Music muted"}, {1, true, false, "Music on"},
        {3, false, false, "Music on"},   {1, true, true, "Music muted"},
    };
    for (const Beat& beat : beats) {
        if (beat.m) {
            Steps(beat.frames, {shell::kKeyM});
        } else {
            Steps(beat.frames);
        }
        EXPECT_EQ(context.settings.mute, beat.mute);
        EXPECT_EQ(SavedMute(), beat.mute);
        EXPECT_EQ(context.notes.Last(), beat.note);
    }
}

TEST_F(HotkeysTest, F12SavesThePictureBeforeTheNotesGoOverIt) {
    context.options.picturesFolder = pictures;
    Start({&hotkeys, &frameNotes});
    // The title holds still after its logo: every picture of it is the same.
    Steps(150);
    ASSERT_FALSE(context.NotesShowing());
    std::vector<Color> quiet;
    ASSERT_TRUE(ReadPresentedPicture(quiet));
    Step({shell::kKeyF12});
    EXPECT_FALSE(context.screenshotPending);
    const std::vector<std::string> first = Pictures();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(context.notes.Last(), "Saved to " + first[0]);

    // Again, with the first one's note up.
    Steps(2);
    ASSERT_TRUE(context.NotesShowing());
    Step({shell::kKeyF12});
    std::vector<Color> noted;
    ASSERT_TRUE(ReadPresentedPicture(noted));
    EXPECT_FALSE(noted == quiet) << "the note is on the screen";
    std::vector<std::string> both = Pictures();
    ASSERT_EQ(both.size(), 2u);
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(both[0]).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(read(both[0]) == read(both[1])) << "the second picture shows the first's note";
}

} // namespace
