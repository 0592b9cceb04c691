#pragma once
// The camera of the final decoration: once the dessert is done, a tap takes
// its picture (the dessert as it stands, bites and all, over the scene's
// backdrop, without the buttons), keeps it in the photo album and shows it with
// a white flash, a shutter click and the picture flying into the little frame
// beside the button.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/PhotoImage.h"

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
  /// The flash, the flight from `from` (UI units) at `fromScale` into the frame, and the frame's hop.
  void showShot(eng::Vec2 from, float fromScale);
};

}  // namespace game
