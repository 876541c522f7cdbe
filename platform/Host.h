// The four parts a host gives the platform layer, each a small interface. The layer's own files
// (PlatformCore, Graphics, Text, Sound) talk to the running host only through these; each host
// lives in its own folder (window/, offscreen/, web/) and is picked once, by StartPlatform, from
// the table in hosts/Hosts.cpp. A new host is a new folder (a library of its own in
// platform/CMakeLists.txt), a value of PlatformHost in Platform.h and one row in that table. Only
// plain types pass here: the hosts that draw through SDL keep SDL on their side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform_host {

// What the game has set up before StartPlatform.
struct Settings {
    bool windowed = true;
    std::string title = "Velkaronde";
    int scale = 1;     // the window's size in multiples of 640 x 480; 0 fills the desktop
    bool vsync = true; // the player's wish; the window host still needs a 60 Hz display for it
};

// A rectangle of pixels: its top left corner and its size.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Someone else's pixels, 4 bytes to a pixel, each row `pitch` bytes after the one above.
struct PixelView {
    enum class Layout {
        RgbaBytes, // the bytes R, G, B, A in that order (decoded pictures)
        ArgbWords, // 32-bit words 0xAARRGGBB in the machine's byte order (rendered text)
    };
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    Layout layout = Layout::RgbaBytes;
};

// An image's pixels as the video host keeps them for drawing.
class Picture {
  public:
    virtual ~Picture() = default;
};

// The 640 x 480 picture: where it is drawn, how it is shown, and reading it back.
class Video {
  public:
    virtual ~Video() = default;
    virtual bool Start(const Settings& settings) = 0; // false after a warning line
    // After Start failed for want of a display to show the picture on: the line that says so,
    // starting "no display: ". "" when that was not why.
    virtual std::string NoDisplay() const { return ""; }
    virtual void SetWindowed(bool windowed) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIcon(const PixelView& /*icon*/) {} // a window's icon; nothing without a window
    // The window's size in multiples of 640 x 480 (0: as large as the desktop allows).
    virtual void SetScale(int /*scale*/) {}
    virtual bool Fullscreen() { return false; }
    virtual bool Focused() { return true; } // whether the window has the keyboard
    // Whether the page was hidden (a tab in the background) since the last call; a window never.
    virtual bool WasHidden() { return false; }
    // The largest picture a window can show on its screen, in pixels: the usable desktop area
    // (without panels) less the window's title bar; 640 x 480 without a window.
    virtual void WindowRoom(int& width, int& height) {
        width = kScreenWidth;
        height = kScreenHeight;
    }

    virtual void Clear(Color color) = 0;
    virtual void FillRects(const Rect* rects, int count, Color color) = 0;
    // The area's colours blended with `color` at `alpha` (0 to 255).
    virtual void Shade(const Rect& area, Color color, int alpha) = 0;
    // From a decoded RGBA picture whose `key`-coloured pixels have alpha 0 (their colour kept, so
    // a draw without transparency shows them); null with a reason.
    virtual std::unique_ptr<Picture> MakePicture(const PixelView& rgba, Color key,
                                                 std::string& error) = 0;
    // A picture only ever drawn blended by its alpha (rendered text); null with a reason.
    virtual std::unique_ptr<Picture> MakeBlendedPicture(const PixelView& pixels,
                                                        std::string& error) = 0;
    virtual void Draw(Picture& picture, const Rect& cell, const Rect& at, bool transparent) = 0;
    // Scaled into `at`, turned clockwise by `degrees` about its centre, mirrored left-right.
    virtual void DrawTurned(Picture& picture, const Rect& cell, const Rect& at, double degrees,
                            bool mirrored, bool transparent) = 0;
    // Scaled into `at` and mirrored, its colours added to the frame's at strength 0 to 255.
    virtual void DrawAdded(Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                           int strength) = 0;
    // Scaled into `at` and mirrored, blended over the frame at `alpha` (1 to 255) times each
    // pixel's own alpha: 255 draws as Draw does with transparency.
    virtual void DrawFaded(Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                           int alpha) = 0;

    // Everything drawn since the last present is finished; the picture goes out (not yet shown
    // on a window: the clock waits first).
    virtual void FinishFrame() = 0;
    virtual void ShowFrame() = 0;
    // Pixels of the picture last presented, 0x00RRGGBB row by row; false when they cannot be had.
    virtual bool ReadPresented(const Rect& area, std::uint32_t* pixels) = 0;
    // Whether the picture on screen was lost since the last call (the window was uncovered or
    // resized): a frame that was held (HoldFrame) must then be drawn again.
    virtual bool TakeLost() { return false; }
    // The same of the picture drawn since the last present, before it is presented. Hosts that
    // draw into the buffer they read back from read the same either way.
    virtual bool ReadDrawn(const Rect& area, std::uint32_t* pixels) {
        return ReadPresented(area, pixels);
    }
};

// Keyboard, joypad and the host's events.
class Input {
  public:
    virtual ~Input() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    // Handles what happened since the last call; false once the player closes the game.
    virtual bool Pump() = 0;
    virtual void ReadKeyboard(unsigned char buffer[256]) = 0;
    virtual int PadMask() = 0; // joypad 1
    // Joypad 1 with a bit per button (kPadSouth...); by default from PadMask, where west and
    // east are one bit and Start and Back another.
    virtual int PadButtons();
    virtual void FramePresented() {} // after each present
};

// Where sounds are heard. A sound the device does not play (none there, or a track it cannot
// decode) keeps to the frame clock in Sound.cpp, so the game sees the same lengths either way.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void Start() = 0;
    virtual void End() = 0; // forgets every sound
    virtual void Load(int handle, std::vector<unsigned char>&& bytes, const std::string& path) = 0;
    virtual bool Plays(int handle) = 0; // false: the sound keeps to the frame clock
    // From `sample` on (0: from the start), counted in the file's samples at `rate` a second
    // (below the sound's length as the file gives it).
    virtual bool PlayFrom(int handle, bool looped, std::uint64_t sample, std::uint32_t rate) = 0;
    virtual void Stop(int handle) = 0;
    virtual bool Playing(int handle) = 0;
    virtual void SetVolume(int /*percent*/) {} // every sound of the game, 0 to 100
    virtual void Pause(bool /*paused*/) {}     // holds the game's sounds where they are, or goes on
    // The shell's effects: handles of their own (never a game sound's), their own volume.
    virtual void LoadEffect(int /*handle*/, std::vector<unsigned char>&& /*bytes*/,
                            const std::string& /*path*/) {}
    virtual void PlayEffect(int /*handle*/) {}
    virtual void SetEffectsVolume(int /*percent*/) {} // 0 to 100
};

// Time between frames.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowNs() = 0;
    virtual void WaitForFrame() = 0; // until the next frame may be shown
    virtual void FrameShown() = 0;
    // The frame loop (RunFrames): here the host's own pacing does the waiting.
    virtual void RunFrames(bool (*step)(void*), void* context) {
        while (step(context)) {
        }
    }
};

struct Host {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Video> video;
    std::unique_ptr<Input> input;
    std::unique_ptr<Audio> audio;
};

struct HostKind {
    PlatformHost id;
    const char* name;
    Host (*make)();
    // A fatal message the player must see, before or after the host starts (stderr has it too).
    void (*showFatal)(const char* title, const char* text);
};

const HostKind& FindHost(PlatformHost id);

// The hosts (each defined in its own folder).
Host MakeWindowHost();
void ShowWindowFatal(const char* title, const char* text);
Host MakeOffscreenHost();
Host MakeWebHost();
void ShowWebFatal(const char* title, const char* text);

} // namespace platform_host
