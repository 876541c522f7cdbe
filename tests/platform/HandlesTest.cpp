// The platform's handles are types of their own: each kind goes only where that kind is wanted,
// and a plain number becomes a handle only when written out. These are checked as the tests
// build: a wrong answer here stops the build.
#include <string>
#include <type_traits>
#include <utility>

#include "objects/DrawList.h"
#include "platform/Handles.h"
#include "platform/Platform.h"
#include "platform/tools/PlatformTools.h"

namespace {

// No kind turns into another, nor into or out of a plain int, without being asked.
template <class From, class... To>
constexpr bool kConvertsToNone = (!std::is_convertible_v<From, To> && ...);
static_assert(kConvertsToNone<ImageHandle, SoundHandle, FontHandle, FileHandle, EffectHandle, int>);
static_assert(kConvertsToNone<SoundHandle, ImageHandle, FontHandle, FileHandle, EffectHandle, int>);
static_assert(kConvertsToNone<FontHandle, ImageHandle, SoundHandle, FileHandle, EffectHandle, int>);
static_assert(kConvertsToNone<FileHandle, ImageHandle, SoundHandle, FontHandle, EffectHandle, int>);
static_assert(kConvertsToNone<EffectHandle, ImageHandle, SoundHandle, FontHandle, FileHandle, int>);
static_assert(kConvertsToNone<int, ImageHandle, SoundHandle, FontHandle, FileHandle, EffectHandle>);
static_assert(std::is_constructible_v<ImageHandle, int>, "written out, a number is a handle");
static_assert(!std::is_constructible_v<SoundHandle, ImageHandle>);

// The calls take their own kind and no other.
static_assert(std::is_invocable_v<decltype(&StartSound), SoundHandle, int, int>);
static_assert(!std::is_invocable_v<decltype(&StartSound), ImageHandle, int, int>);
static_assert(!std::is_invocable_v<decltype(&StartSound), EffectHandle, int, int>);
static_assert(!std::is_invocable_v<decltype(&StartSound), int, int, int>);
static_assert(std::is_invocable_v<decltype(&StartSoundAt), SoundHandle, int, double>);
static_assert(!std::is_invocable_v<decltype(&StartSoundAt), EffectHandle, int, double>);
static_assert(!std::is_invocable_v<decltype(&StartSoundAt), int, int, double>);
static_assert(!std::is_invocable_v<decltype(&StopSound), ImageHandle>);
static_assert(!std::is_invocable_v<decltype(&IsSoundPlaying), FileHandle>);
static_assert(std::is_invocable_v<decltype(&DrawImage), int, int, ImageHandle, bool>);
static_assert(!std::is_invocable_v<decltype(&DrawImage), int, int, SoundHandle, bool>);
static_assert(!std::is_invocable_v<decltype(&DrawImage), int, int, FontHandle, bool>);
static_assert(!std::is_invocable_v<decltype(&DrawImage), int, int, int, bool>);
static_assert(!std::is_invocable_v<decltype(&DrawImageRotated), int, int, double, double,
                                   SoundHandle, bool, bool>);
static_assert(
    !std::is_invocable_v<decltype(&DrawImageAdded), int, int, double, FontHandle, bool, int>);
static_assert(
    std::is_invocable_v<decltype(&DrawImageFaded), int, int, double, ImageHandle, bool, int>);
static_assert(
    !std::is_invocable_v<decltype(&DrawImageFaded), int, int, double, FontHandle, bool, int>);
static_assert(!std::is_invocable_v<decltype(&DrawImageFaded), int, int, double, int, bool, int>);
static_assert(std::is_invocable_v<decltype(&TextWidth), FontHandle, const char*>);
static_assert(!std::is_invocable_v<decltype(&TextWidth), ImageHandle, const char*>);
// The text call is asked as a call: its printf-style checks do not go into a pointer's type.
template <class Font, class = void> struct DrawsTextIn : std::false_type {};
template <class Font>
struct DrawsTextIn<
    Font, std::void_t<decltype(DrawFormattedText(0, 0, Color{}, std::declval<Font>(), "%s", ""))>>
    : std::true_type {};
static_assert(DrawsTextIn<FontHandle>::value);
static_assert(!DrawsTextIn<ImageHandle>::value && !DrawsTextIn<int>::value);
static_assert(!std::is_invocable_v<decltype(&FileRead), void*, int, SoundHandle>);
static_assert(!std::is_invocable_v<decltype(&FileClose), ImageHandle>);
static_assert(!std::is_invocable_v<decltype(&PlayEffect), SoundHandle>);
static_assert(!std::is_invocable_v<decltype(&ImageName), SoundHandle>);
static_assert(!std::is_invocable_v<decltype(&SoundPath), ImageHandle>);
static_assert(
    !std::is_invocable_v<decltype(&DrawList::Image), DrawList&, int, int, SoundHandle, bool>);
static_assert(!std::is_invocable_v<decltype(&DrawList::Text), DrawList&, int, int, DrawColor,
                                   ImageHandle, const std::string&>);

// What a load gives back keeps its kind, and the cells of a sheet are image handles.
static_assert(std::is_same_v<decltype(LoadImageFile("")), ImageHandle>);
static_assert(std::is_same_v<decltype(LoadSoundFile("")), SoundHandle>);
static_assert(std::is_same_v<decltype(MakeFont("", 0, 0, 0, 0, 0)), FontHandle>);
static_assert(std::is_same_v<decltype(FileOpen("")), FileHandle>);
static_assert(std::is_same_v<decltype(LoadEffectFile("")), EffectHandle>);
static_assert(
    !std::is_invocable_v<decltype(&LoadImageCells), const char*, int, int, int, int, int, int*>);

// The values the platform documents: an unset handle is the failed one (-1), and neither -1 nor
// 0 is ever a handle the platform gave out; any other number is.
static_assert(ImageHandle().Value() == -1);
static_assert(ImageHandle() == ImageHandle(-1));
static_assert(!ImageHandle().Valid() && !SoundHandle(0).Valid() && !FontHandle(-1).Valid());
static_assert(ImageHandle(1 << 16).Valid() && SoundHandle(1).Valid() && FileHandle(-2).Valid());
static_assert(ImageHandle(5) != ImageHandle(6) && !(ImageHandle(5) != ImageHandle(5)));
// No bigger than the int it was, so the draw list and the game's snapshot stay as small.
static_assert(sizeof(ImageHandle) == sizeof(int));

} // namespace
