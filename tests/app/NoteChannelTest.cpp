// The note channel by itself, with the game's small font on the offscreen host: a note stays up
// for its frames however they pass, a newer one takes its place for a full while, and a long
// one is drawn a line at a time within the band between the life gauge and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FeatureRig.h"
#include "app/player/NoteChannel.h"
#include "platform/tools/PlatformTools.h"

namespace {

// The text drawn, with where it starts.
class TextWatch : public PlatformObserver {
  public:
    void OnSoundStart(SoundHandle, int) override {}
    void OnSoundStop(SoundHandle) override {}
    void OnRandom(int, int) override {}
    void OnDrawRect(int, int, int, int, Color, bool) override {}
    void OnDrawImage(int, int, ImageHandle, bool) override {}
    void OnDrawRotated(int, int, double, double, ImageHandle, bool, bool) override {}
    void OnDrawText(int x, int y, Color, const std::string& text) override {
        texts.push_back({x, y, text});
    }
    struct Text {
        int x;
        int y;
        std::string text;
    };
    std::vector<Text> texts;
};

class NoteChannelTest : public FeatureTest {
  protected:
    void SetUp() override {
        Start({});
        Step(); // the fonts are made as the game starts
    }
    // Frames passed by `pass` until the note is no longer shown.
    int FramesShown(const std::function<void()>& pass) const {
        int frames = 0;
        while (notes.Showing(true) && frames < 10 * NoteChannel::kFrames) {
            pass();
            ++frames;
        }
        return frames;
    }

    NoteChannel notes;
};

TEST_F(NoteChannelTest, ANoteIsUpForItsFramesHoweverTheyPass) {
    struct Case {
        const char* what;
        std::function<void(NoteChannel&, const FontHandle&)> pass;
    };
    const Case cases[] = {
        {"drawn", [](NoteChannel& n, const FontHandle& f) { n.Draw(f, true); }},
        {"overlays off", [](NoteChannel& n, const FontHandle& f) { n.Draw(f, false); }},
        {"not drawn", [](NoteChannel& n, const FontHandle&) { n.Tick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.Note("Music muted");
        EXPECT_FALSE(notes.Showing(false)) << "the overlays off show none";
        EXPECT_EQ(FramesShown([&] { c.pass(notes, context.smallFont); }), NoteChannel::kFrames);
        EXPECT_EQ(notes.Last(), "Music muted") << "the last note is remembered once down";
    }
    EXPECT_FALSE(NoteChannel().Showing(true)) << "no note, nothing up";
}

TEST_F(NoteChannelTest, ANewerNoteTakesThePlaceForAFullWhile) {
    notes.Note("Music muted");
    for (int i = 0; i < NoteChannel::kFrames - 10; ++i) {
        notes.Draw(context.smallFont, true);
    }
    notes.Note("Music on");
    EXPECT_EQ(notes.Last(), "Music on");
    TextWatch watch;
    SetPlatformObserver(&watch);
    const int frames = FramesShown([this] { notes.Draw(context.smallFont, true); });
    SetPlatformObserver(nullptr);
    EXPECT_EQ(frames, NoteChannel::kFrames);
    ASSERT_EQ(watch.texts.size(), static_cast<std::size_t>(NoteChannel::kFrames));
    for (const TextWatch::Text& text : watch.texts) {
        ASSERT_EQ(text.text, "Music on");
    }
}

TEST_F(NoteChannelTest, ALongNoteIsDrawnALineAtATimeWithinTheBand) {
    const std::string notesToTry[] = {
        "Practice on: F5 saves a state, F8 loads it; this run is no best time, and the pause "
        "menu turns it off again",
        "Saved to /tmp/a-rather-long-folder-name/for-the-player's-own-pictures/"
        "velkaronde-2024-01-02-030405.png",
    };
    for (const std::string& note : notesToTry) {
        SCOPED_TRACE(note);
        notes.Note(note);
        TextWatch watch;
        SetPlatformObserver(&watch);
        notes.Draw(context.smallFont, true);
        SetPlatformObserver(nullptr);
        ASSERT_GE(watch.texts.size(), 2u);
        std::vector<std::string> drawn;
        for (std::size_t i = 0; i < watch.texts.size(); ++i) {
            const TextWatch::Text& text = watch.texts[i];
            const int width = TextWidth(context.smallFont, text.text.c_str());
            EXPECT_GE(text.x, NoteChannel::kLeft) << text.text;
            EXPECT_LE(text.x + width, NoteChannel::kRight) << text.text;
            if (i > 0) {
                EXPECT_GT(text.y, watch.texts[i - 1].y) << "a line below the last";
            }
            drawn.push_back(text.text);
        }
        EXPECT_EQ(drawn, notes.Lines(context.smallFont));
        // Every character of the note is on one of its lines, in order.
        std::string joined;
        for (const std::string& line : drawn) {
            joined += line;
        }
        std::string whole = note;
        whole.erase(std::remove(whole.begin(), whole.end(), ' '), whole.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, whole);
        notes = NoteChannel{};
    }
}

} // namespace
