#include "platform/RendererPictures.h"

namespace renderer_pictures {

SDL_Texture* PrepareTexture(platform_host::Picture& picture, bool transparent) {
    SDL_Texture* texture = static_cast<TexturePicture&>(picture).texture;
    SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return texture;
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>((color >> 16) & 0xFF),
                           static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF), 0xFF);
}

} // namespace renderer_pictures
