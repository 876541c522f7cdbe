// Pictures as textures of an SDL renderer, and drawing colours: what the hosts that draw through
// SDL's renderer into a window or a canvas (window/, web/) share.
#pragma once

#include <SDL.h>

#include "platform/Host.h"

namespace renderer_pictures {

struct TexturePicture : platform_host::Picture {
    explicit TexturePicture(SDL_Texture* t) : texture(t) {}
    ~TexturePicture() override { SDL_DestroyTexture(texture); }
    TexturePicture(const TexturePicture&) = delete;
    TexturePicture& operator=(const TexturePicture&) = delete;
    SDL_Texture* texture;
};

// The picture's texture, set to blend (transparent) or to copy.
SDL_Texture* PrepareTexture(platform_host::Picture& picture, bool transparent);
// Copies a texture's cell into `at`, mirrored, its colours added at strength 0 to 255; the
// texture is left set to copy.
void DrawTextureAdded(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& cell,
                      const SDL_Rect& at, bool mirrored, int strength);
// An opaque draw colour from 0x00RRGGBB.
void SetDrawColor(SDL_Renderer* renderer, Color color);

} // namespace renderer_pictures
