// Sprite cache files: the bytes of a packed picture, unpacked for the size the cache wants. The size
// wanted is the file's own when it is small (so the zstd frame behind the header is reached),
// otherwise a fixed one (so a header that lies is met too).
#include <SDL.h>

#include <cstring>

#include "FuzzTarget.h"
#include "platform/render/SpriteDiskCache.h"

RT_FUZZ_TARGET(spritecache) {
  const std::string bytes = fuzz::text(data, size);
  int32_t dims[2] = {16, 16};
  if (bytes.size() >= 12) std::memcpy(dims, bytes.data() + 4, sizeof dims);
  const bool small = dims[0] > 0 && dims[0] <= 256 && dims[1] > 0 && dims[1] <= 256;
  SDL_Surface* picture = nullptr;
  eng::SpriteDiskCache::unpack(bytes, small ? dims[0] : 16, small ? dims[1] : 16, picture);
  if (picture) SDL_FreeSurface(picture);
  return 0;
}
