// The window host: a real window drawn through SDL's renderer, the keyboard and controllers, the
// sound card through SDL_mixer (each through sdl/), and frames paced to 60 a second. What its
// files share, and what the window probe (tests) may look at.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "platform/offscreen/Canvas.h"
#include "platform/sdl/RendererVideo.h"
#include "platform/window/FramePacer.h"

namespace window_host {

class WindowVideo;

// Real time, and the pacer that holds frames to 60 a second.
class WindowClock : public platform_host::Clock {
  public:
    explicit WindowClock(const WindowVideo& video) : video_(video) {}
    std::int64_t NowNs() override;
    void WaitForFrame() override;
    void FrameShown() override;

  private:
    const WindowVideo& video_;
    FramePacer pacer_;
};

// The picture is drawn into the offscreen host's canvas (the painter) and shown letterboxed.
class WindowVideo : public sdl_host::RendererVideo {
  public:
    ~WindowVideo() override;
    bool Start(const platform_host::Settings& settings) override;
    std::string NoDisplay() const override { return noDisplay_; }
    void SetWindowed(bool windowed) override;
    void SetScale(int scale) override;
    bool Fullscreen() override;
    bool Focused() override;
    void WindowRoom(int& width, int& height) override;
    void FinishFrame() override;
    void ShowFrame() override;
    bool TakeLost() override {
        const bool lost = lost_;
        lost_ = false;
        return lost;
    }
    void MarkLost() { lost_ = true; }

    bool Vsync() const { return vsync_; }
    bool DrawingIntoWindow() const; // the picture is shown one to one

    void ToggleFullscreen();

  private:
    // The largest whole scale up to `wanted` whose window fits the room (at least 1).
    int FittingScale(int wanted);

    platform_host::Canvas* canvas_ = nullptr; // the painter, where the picture is drawn
    bool vsync_ = false;
    bool lost_ = false;        // the window's picture was uncovered or resized since TakeLost
    int savedTimerSlack_ = -1; // the thread's own timer slack, given back at the end
    std::string noDisplay_;    // why Start failed, when it found no display
};

std::unique_ptr<platform_host::Input> MakeWindowInput(WindowVideo& video);
std::unique_ptr<platform_host::Audio> MakeWindowAudio();

// After the window is open: a lost display ends the game with one line on stderr and this code.
constexpr int kDisplayLostExitCode = 1;
void WatchForLostDisplay();

// A signal that cannot close the fatal message box gently ends the game with the code a fatal
// error ends it with.
constexpr int kFatalBoxExitCode = 1;

// SIGHUP and SIGQUIT end the game as SIGTERM and SIGINT do, which SDL turns into a quit event
// from SDL_Init on: from the video's start to its end a handler notes them (one the game was
// started ignoring, as nohup leaves SIGHUP, stays ignored), and PostEndSignalQuit turns what it
// noted into the same quit event. The window's input calls it before each look at the events.
void HearEndSignals();
void StopHearingEndSignals();
// True when such a signal came since the last call; a quit event is then in SDL's queue.
bool PostEndSignalQuit();

// The running window host's parts; null when it is not running.
WindowVideo* RunningVideo();
// The last start of the window found no display (a fatal message then has no box).
bool NoDisplayFound();
bool ControllersReady();
bool PadOpen(); // a controller is open for joypad 1
int DirectInputScanCode(int sdlScancode);

} // namespace window_host
