// Where the 640 x 480 picture goes in a window's drawable area: 4:3 kept, whole-number steps
// whenever the area is at least 640 x 480, centred with black bars around it.
#pragma once

struct PictureArea {
    int x;
    int y;
    int width;
    int height;
};

PictureArea FitPicture(int outWidth, int outHeight);
