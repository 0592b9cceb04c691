// Photo files: the PNG bytes the album reads, decoded as it decodes them.
#include "FuzzTarget.h"
#include "platform/render/PngCodec.h"

RT_FUZZ_TARGET(png) {
  eng::Image image;
  eng::decodePng(fuzz::text(data, size), image);
  return 0;
}
