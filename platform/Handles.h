// The platform's handles: an image, a sound, a font, an open file or one of the shell's sound
// effects. Each kind is a type of its own, so an image cannot be passed where a sound is wanted;
// inside is the 32-bit number the platform gave out. A failed load gives -1 (what a handle holds
// until it is set); no handle the platform gives out is ever 0 or -1, so a slot holding 0 names
// nothing either.
#pragma once

template <class Kind> class PlatformHandle {
  public:
    constexpr PlatformHandle() = default;
    constexpr explicit PlatformHandle(int value) : value_(value) {}

    // The number inside, as the platform's tables, the traces and the tools know it.
    constexpr int Value() const { return value_; }
    // Whether it holds a handle the platform gave out (not the failed or empty value). A handle
    // of an earlier platform run, or of a sound that was freed, still says true here and names
    // nothing.
    constexpr bool Valid() const { return value_ != -1 && value_ != 0; }

    friend constexpr bool operator==(PlatformHandle a, PlatformHandle b) {
        return a.value_ == b.value_;
    }
    friend constexpr bool operator!=(PlatformHandle a, PlatformHandle b) {
        return a.value_ != b.value_;
    }

  private:
    int value_ = -1;
};

using ImageHandle = PlatformHandle<struct ImageHandleKind>;
using SoundHandle = PlatformHandle<struct SoundHandleKind>;
using FontHandle = PlatformHandle<struct FontHandleKind>;
using FileHandle = PlatformHandle<struct FileHandleKind>;
using EffectHandle = PlatformHandle<struct EffectHandleKind>; // the shell's sound effects
