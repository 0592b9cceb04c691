// Sound recipes (assets/sounds/NAME.json): parsed and rendered, as the synthesiser makes a clip.
// At the lowest sample rate the synthesiser takes, so a long recipe costs less and frequencies
// near the top of the band come sooner.
#include "FuzzTarget.h"
#include "platform/audio/Synth.h"

RT_FUZZ_TARGET(sound) {
  eng::PcmBuffer pcm;
  std::string error;
  eng::synthesizeRecipe(fuzz::text(data, size), pcm, error, 8000);
  return 0;
}
