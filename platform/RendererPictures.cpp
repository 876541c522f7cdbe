/*
 * Readies and draws textures for an SDL renderer; blend mode and colour modulation persist on a
 * texture, so they are set before a draw or restored after it.
 */
#include "platform/RendererPictures.h"

namespace renderer_pictures {

SDL_Texture* PrepareTexture(platform_host::Picture& picture, bool transparent) {
    // The cast is unchecked: the picture must be a TexturePicture.
    SDL_Texture* texture = static_cast<TexturePicture&>(picture).texture;
    SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return texture;
}

void DrawTextureAdded(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& cell,
                      const SDL_Rect& at, bool mirrored, int strength) {
    // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
    const auto level = static_cast<Uint8>(strength < 0 ? 0 : strength > 255 ? 255 : strength);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(texture, level, level, level);
    SDL_RenderCopyEx(renderer, texture, &cell, &at, 0.0, nullptr,
                     mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // PrepareTexture sets only the blend mode, so a level left here would darken the texture's
    // later draws.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>((color >> 16) & 0xFF),
                           static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF), 0xFF);
}

} // namespace renderer_pictures
