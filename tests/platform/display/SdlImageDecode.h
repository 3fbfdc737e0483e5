#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace testsupport {

// What one of SDL2_image's decoders (IMG_LoadPNG_RW, IMG_LoadJPG_RW) makes of a file, as
// ARGB32 pixels: the reference the image readers are compared with.
inline std::optional<std::vector<uint32_t>> decodedBySdlImage(const std::vector<uint8_t>& file,
                                                              SDL_Surface* (*load)(SDL_RWops*)) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* loaded = load(rw);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * argb->w],
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return pixels;
}

}  // namespace testsupport
