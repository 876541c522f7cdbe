// The keyboard and the first game controller through SDL, for the hosts with a real keyboard
// (window/, web/): keys in DirectInput scan codes, the controller as joypad 1, controllers coming
// and going at any time. Each host starts the controllers when it likes (PadsStarted) and hears
// the other events first (HostEvent).
#pragma once

#include <SDL.h>

#include "platform/Host.h"

namespace sdl_host {

class SdlInput : public platform_host::Input {
  public:
    ~SdlInput() override;
    void End() override;
    // Handles the events since the last call; false once the host heard the close request.
    bool Pump() override;
    void ReadKeyboard(unsigned char buffer[256]) override;
    int PadMask() override;
    int PadButtons() override;

    bool PadsReady() const { return padsReady_; }
    bool PadOpen() const { return pad_ != nullptr; }

  protected:
    // An event before SdlInput looks at it; false for the close request.
    virtual bool HostEvent(const SDL_Event& /*event*/) { return true; }
    // SDL's controller subsystem is up (or could not start: `error`); the first controller opens.
    void PadsStarted(const char* error);

  private:
    void OpenFirstPad();
    void ClosePad();

    bool padsReady_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
};

} // namespace sdl_host
