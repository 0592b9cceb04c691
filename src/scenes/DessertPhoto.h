#pragma once
// The camera of the final decoration: once the dessert is done, a tap takes
// its picture (the dessert as it stands, bites and all, over the scene's
// backdrop, without the buttons), keeps it in the photo album and shows it with
// a white flash, a shutter click and the picture flying into the little frame
// beside the button.
#include <tuple>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/PhotoImage.h"

namespace eng {
class Camera;
}

namespace game {

class DessertPhoto : public eng::Component {
  RT_COMPONENT(DessertPhoto)
 public:
  DessertPhoto();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// The camera button: takes the photo.
  void TakePhoto();

  eng::Ref<eng::GameObject> Dessert, Backdrop;
  eng::Ref<eng::Button> PhotoBtn;
  eng::Ref<eng::GameObject> Flash, FlyingPhoto, PhotoFrame;
  eng::Ref<eng::PhotoImage> FlyingPicture, FramePicture;
  eng::AudioClip ShutterSound;

 private:
  /// The photo's side in pixels: the square it shows at the screen's own scale.
  static int photoPixels(const eng::Camera& cam);
  /// Where (UI units) and at what scale the card starts its flight, for a photo of `px` pixels
  /// around the world point `centre`.
  std::tuple<eng::Vec2, float> flightStart(const eng::Camera& cam, int px, eng::Vec2 centre) const;
  /// The flash, the flight from `from` (UI units) at `fromScale` into the frame, and the frame's hop.
  void showShot(eng::Vec2 from, float fromScale);
};

}  // namespace game
