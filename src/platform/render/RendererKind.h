#pragma once
// Whether a renderer draws in software: its pictures' pixels can then be read and written by hand.
#include <SDL.h>

namespace eng {

inline bool isSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace eng
