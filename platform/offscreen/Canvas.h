// The offscreen host's 640 x 480 software picture (OffscreenHost.cpp), which the window host draws
// into as well: a frame is composed on the processor, so the window's renderer only uploads it
// once and copies it, scaled, once.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Host.h"

namespace platform_host {

class Canvas : public Video {
  public:
    // The frame being drawn, 0x00RRGGBB in rows of 640 (the high byte is not zero everywhere);
    // after FinishFrame, the whole frame that ShowFrame will present.
    virtual const std::uint32_t* FramePixels() = 0;
};

std::unique_ptr<Canvas> MakeCanvas();

} // namespace platform_host
