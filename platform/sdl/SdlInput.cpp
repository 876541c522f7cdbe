/*
 * Drains SDL's event queue and keeps at most one game controller open, replacing it when it is
 * unplugged. No controller opens until PadsStarted reports success, and the pad readings are 0
 * while none is open.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlKeys.h"

namespace sdl_host {

SdlInput::~SdlInput() {
    SdlInput::End();
}

void SdlInput::End() {
    // The pad must close while its subsystem still runs. A repeated call does nothing, so the
    // destructor can follow an earlier End.
    ClosePad();
    if (padsReady_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsReady_ = false;
    }
}

bool SdlInput::Pump() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // HostEvent stands first in the test so that it still hears the events queued after a
        // close request.
        open = HostEvent(event) && open;
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            OpenFirstPad(); // a start-up still under way reports its devices when done
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && pad_ != nullptr &&
                   event.cdevice.which == padId_) {
            // Reached only for the open pad's own instance id; another attached controller then
            // takes over.
            ClosePad();
            OpenFirstPad();
        }
    }
    return open;
}

void SdlInput::ReadKeyboard(unsigned char buffer[256]) {
    sdl_keys::ReadKeyboard(buffer);
}

int SdlInput::PadMask() {
    return pad_ != nullptr ? sdl_keys::ControllerMask(pad_) : 0;
}

int SdlInput::PadButtons() {
    return pad_ != nullptr ? sdl_keys::ControllerButtons(pad_) : 0;
}

void SdlInput::PadsStarted(const char* error) {
    if (error != nullptr) {
        LogWarning("no joypad: %s", error);
        return;
    }
    padsReady_ = true;
    OpenFirstPad();
}

void SdlInput::OpenFirstPad() {
    if (pad_ != nullptr || !padsReady_) {
        return;
    }
    pad_ = sdl_keys::OpenFirstController(padId_);
}

void SdlInput::ClosePad() {
    if (pad_ != nullptr) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        padId_ = -1;
    }
}

} // namespace sdl_host
