#include "platform/render/PixelTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/res/Assets.h"

namespace eng {

std::shared_ptr<PixelTexture> loadPixelTexture(const std::string& assetPath) {
  std::string bytes;
  if (!Assets::read(assetPath, bytes)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return nullptr;
  auto tex = std::make_shared<PixelTexture>(s->w, s->h);
  tex->loadTopFirst(static_cast<const std::uint8_t*>(s->pixels), static_cast<std::size_t>(s->pitch));
  SDL_FreeSurface(s);
  return tex;
}

}  // namespace eng
