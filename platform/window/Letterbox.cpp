/*
 * Sizes the picture by whole steps, or by the tighter side in a smaller area, then centres it.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>

#include "platform/Platform.h"

PictureArea FitPicture(int outWidth, int outHeight) {
    constexpr int kWidth = kScreenWidth;
    constexpr int kHeight = kScreenHeight;
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
    int width = kWidth;
    int height = kHeight;
    // The tighter side decides: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960.
    const int steps = std::min(outWidth / kWidth, outHeight / kHeight);
    if (steps >= 1) {
        width = kWidth * steps;
        height = kHeight * steps;
    } else if (static_cast<long long>(outWidth) * 3 <= static_cast<long long>(outHeight) * 4) {
        width = outWidth;
        // An outWidth of 1 gives 3 / 4 = 0, hence the floor.
        height = std::max(1, outWidth * 3 / 4);
    } else {
        height = outHeight;
        width = std::max(1, outHeight * 4 / 3);
    }
    return PictureArea{(outWidth - width) / 2, (outHeight - height) / 2, width, height};
}
