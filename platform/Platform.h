// The platform layer: every operation the game needs from the machine (window, drawing, input,
// sound, files, random numbers). This header is all the game sees; SDL stays behind it.
//
// What tools and tests may ask beyond this (screenshots, pixels, names of handles, an observer)
// is in PlatformTools.h, in a library the game does not link.
//
// Handles (images, sounds, fonts, files, effects) are types of their own around a 32-bit int
// (Handles.h). A failed load returns -1 and prints one line naming the file and the reason; no
// valid handle is ever 0 or -1, so an unloaded slot holding 0 names nothing. Rectangles exclude
// their right and bottom edges; y grows downwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Handles.h"

// ---- Hosts ---------------------------------------------------------------------------------
// Window: a real window, audio device, keyboard and controllers, paced to 60 frames a second.
// Offscreen: a 640 x 480 software surface, scripted input, a simulated sound clock, no pacing.
// Web: the page's 640 x 480 canvas, keyboard and gamepads, the browser's sound; the browser calls
// each frame and the host holds the game to 60 frames a second (the WebAssembly build only, which
// has no window host).
enum class PlatformHost { Window, Offscreen, Web };
// The picture the game draws, in pixels, on every host.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
void SetPlatformHost(PlatformHost host); // before StartPlatform

// ---- Set-up (each setting holds from then on) -----------------------------------------------
void SetWindowed(bool windowed);
void SetWindowTitle(const char* title);
// The folder holding `file/` (or `file.dat`); nullptr or "" for the working directory.
void SetDataFolder(const char* dir);
int SetScreenMode(int width, int height);
int StartPlatform(); // 0, or -1 when the platform cannot start
// After StartPlatform returned -1 because of the data (the data folder is none, or the file.dat
// that is all the data cannot be opened): that problem in one line naming the file. "" when the
// data was not the cause.
std::string DataProblem();
// After StartPlatform returned -1 because the window host found no display to open its window on
// (SDL would have fallen back to a driver that shows nothing): one line, starting "no display: ",
// saying what was tried and how to run the game. "" when that was not the cause.
std::string DisplayProblem();
void EndPlatform();
// Instead of StartPlatform, for a tool that reads the game's data and shows, plays and reads from
// the player nothing (the judge of runs): only the data folder's files, with no host. The files
// (FileSize, FileOpen, FileRead, FileClose) and the sounds' lengths (LoadSoundFile, SoundLength)
// work until EndDataFiles. 0, or -1 when the data cannot be opened (DataProblem says why).
int StartDataFiles();
void EndDataFiles();

void SetClearColor(int r, int g, int b);
void SetTransparentColor(int r, int g, int b);
// After StartPlatform: the window's icon from a picture in the data folder. Quietly nothing when
// the picture cannot be read, and on the offscreen host.
void SetWindowIcon(const char* path);

// ---- Frame ----------------------------------------------------------------------------------
// Waits for the frame's time (60 frames a second on the window host), then handles what happened
// since the last call: call it first in a frame, and read the input, update, draw and present at
// once after it, so that a key is on screen one frame's work after it is read. 0 while running,
// non-zero once the window is closing. Further calls in the same frame do not wait.
int PumpMessages();
void ClearScreen();
// Shows the back buffer. A frame that did not call PumpMessages waits for its time here.
void PresentFrame();
// Calls step(context) once a frame until it returns false. The window and offscreen hosts loop
// here and return after the last step. The web host returns at once: the browser calls the steps
// from then on, as many as keep the game at 60 a second, so what `context` points at must outlive
// this call.
void RunFrames(bool (*step)(void* context), void* context);

// ---- Input ----------------------------------------------------------------------------------
// 256 bytes, non-zero per key down, indexed by DirectInput scan code (0xCB left, 0x2C Z, ...).
void ReadKeyboard(unsigned char buffer[256]);
// Joypad button mask: 0x1 down, 0x2 left, 0x4 right, 0x8 up, 0x10..0x200 buttons. 0 without pad.
int ReadJoypad(int pad);
// Offscreen host: what ReadKeyboard and ReadJoypad report until the next call.
void SetScriptedInput(const unsigned char keys[256], int padMask);

// ---- Drawing --------------------------------------------------------------------------------
using Color = std::uint32_t; // 0x00RRGGBB
Color MakeColor(int r, int g, int b);
void DrawRect(int x1, int y1, int x2, int y2, Color color, bool filled);
void DrawImage(int x, int y, ImageHandle image, bool transparent);
// Centred on (x, y), scaled (nearest-neighbour), turned by angle radians, mirrored left-right.
void DrawImageRotated(int x, int y, double scale, double angle, ImageHandle image, bool transparent,
                      bool mirrored);
void DrawFormattedText(int x, int y, Color color, FontHandle font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// ---- Images ---------------------------------------------------------------------------------
void SetAsyncLoading(bool on); // images may finish decoding in the background; handles usable
ImageHandle LoadImageFile(const char* path);
// Cuts a sheet row by row into count cells of w x h; fills handles[0..count-1]. 0 or -1.
int LoadImageCells(const char* path, int count, int across, int down, int w, int h,
                   ImageHandle* handles);

// ---- Fonts ----------------------------------------------------------------------------------
// Registers the font families in a font file's bytes for this process (the bytes are copied).
void RegisterFontMemory(const void* data, std::size_t size);
// Style 3: anti-aliased with a 1-pixel dark edge. Face is a UTF-8 family name; an unknown family
// falls back to the font we ship, with a one-line warning. Each call makes a new font.
FontHandle MakeFont(const char* face, int size, int thickness, int style, int edgeSize, int italic);

// ---- Sound ----------------------------------------------------------------------------------
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;
SoundHandle LoadSoundFile(const char* path);
int StartSound(SoundHandle sound, int mode, int fromStart); // returns at once; 0 or -1
// As StartSound(sound, mode, 1), but from `seconds` into the sound (negative or not finite: from
// the start). Looped, the position is taken round the sound's length and the sound goes on looping
// from there. Once, a position at or past the end plays nothing and returns 0 (the sound then
// reads as not playing). The observer hears it as StartSound's start. Puts the music back where
// a restored game left it.
int StartSoundAt(SoundHandle sound, int mode, double seconds);
void StopSound(SoundHandle sound);     // ignores invalid handles
int IsSoundPlaying(SoundHandle sound); // 1 playing, 0 not, -1 invalid handle
// A loaded sound's length as its file gives it: samples at `rate` a second. false for a handle
// that names no sound.
bool SoundLength(SoundHandle sound, std::uint32_t& rate, std::uint64_t& samples);

// ---- Files (the data folder, or a .dat archive standing in for a folder) ---------------------
long FileSize(const char* path);                       // -1 when missing
FileHandle FileOpen(const char* path);                 // reads are always immediate
int FileRead(void* buffer, int size, FileHandle file); // bytes read, or -1
void FileClose(FileHandle file);

// ---- Random numbers -------------------------------------------------------------------------
// The game draws its random numbers from a generator in its own state; the platform is only told
// of each (max, result), in order, for whoever listens (the replay trace).
void NoteRandom(int max, int result);

// ---- Messages -------------------------------------------------------------------------------
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2))); // one stderr line
// A fatal problem the player meets: one line on stderr and, with a window host, a message box.
void ShowFatalError(const char* message);

// ---- Around the game ------------------------------------------------------------------------
// What the player's shell (pause, settings, notes) uses around the game's frame; the game itself
// never calls these, so its frames and timing do not depend on them.
void SetVsync(bool on);         // before StartPlatform; the window host uses it on a 60 Hz display
void SetWindowScale(int scale); // 1 to 4 times 640 x 480, 0 as large as the desktop allows
bool IsFullscreen();
bool HasFocus();  // whether the window has the keyboard (always on the offscreen host)
bool WasHidden(); // whether the page was hidden since the last call (only the web host's is)
// The largest picture a window can show on its screen: the usable desktop area (without panels)
// less the title bar; 640 x 480 without a window. Window scales beyond it are never used.
void GetWindowRoom(int* width, int* height);
// The game's sounds' volume, 0 to 100; and holding every sound of the game where it is (the play
// clock of a sound without a device holds too) or letting them go on.
void SetSoundVolume(int percent);
void PauseSounds(bool paused);
// The shell's sound effects: short sounds with handles, mixer channels and a volume of their own.
// They are no sounds of the game: its sound calls and the observer never see them, and pausing
// the game's sounds leaves them be. Loading gives -1, with a warning naming the file, when the
// file cannot be read as an Ogg Vorbis sound; playing an invalid handle does nothing. Without a
// sound device they are silent.
EffectHandle LoadEffectFile(const char* path);
void PlayEffect(EffectHandle effect); // from the start, once
void SetEffectsVolume(int percent);   // 0 to 100
// Draws an image again over itself, added to what is there (a flash lighter than the picture):
// centred on (x, y), scaled and mirrored like DrawImageRotated, at strength 0 to 255. The
// observer does not hear of it.
void DrawImageAdded(int x, int y, double scale, ImageHandle image, bool mirrored, int strength);
// Draws an image see-through (a ghost of the player): centred on (x, y), scaled and mirrored like
// DrawImageAdded, its transparent pixels left out, blended over what is there at alpha 0 to 255
// (0 draws nothing, 255 is a plain transparent draw). The observer does not hear of it.
void DrawImageFaded(int x, int y, double scale, ImageHandle image, bool mirrored, int alpha);
// The pad as the shell reads it: the directions as ReadJoypad gives them (d-pad or stick), and
// each button a bit of its own, named by its place on a standard controller. 0 without a pad.
constexpr int kPadSouth = 0x400;
constexpr int kPadEast = 0x800;
constexpr int kPadWest = 0x1000;
constexpr int kPadNorth = 0x2000;
constexpr int kPadLeftShoulder = 0x4000;
constexpr int kPadRightShoulder = 0x8000;
constexpr int kPadStart = 0x10000;
constexpr int kPadBack = 0x20000;
int ReadPadButtons();
// Blends a rectangle (right and bottom edges excluded) with color at alpha (0 to 255).
void DrawShade(int x1, int y1, int x2, int y2, Color color, int alpha);
// The width in pixels that DrawFormattedText gives the text in this font (0 for a bad handle).
int TextWidth(FontHandle font, const char* text);
// Keeps a copy of the picture last presented (KeepFrame) or of the one drawn so far in this frame
// (KeepDrawnFrame), and draws it over the whole frame: a paused game shows its last frame under a
// menu. Each slot keeps one picture; nothing to draw in a slot before it is first kept.
constexpr int kKeptFrameSlots = 2;
void KeepFrame(int slot = 0);
void KeepDrawnFrame(int slot = 0);
bool HasKeptFrame(int slot = 0);
void DrawKeptFrame(int slot = 0);
// The next PresentFrame shows the picture already on screen: nothing has been drawn since the
// last present, and the host skips showing it again (the frame is still paced). A paused game
// whose menu has not changed costs next to nothing this way. FrameLost says whether the picture
// on screen was lost since it was last asked (the window uncovered or resized): then draw it again.
void HoldFrame();
bool FrameLost();
// Saves the picture last presented as a PNG file (a path on disk, not in the data folder).
// 0, or -1 with a warning naming the file.
int SavePresentedFrame(const char* path);
// The same for the picture drawn so far in this frame, before it is presented (a screenshot
// taken before the shell's notes go over it).
int SaveDrawnFrame(const char* path);
