#include "scenes/DessertPhoto.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweener.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "scenes/LinearTweens.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(DessertPhoto)

namespace {
using eng::GameObject;
using eng::Ref;
using eng::Tween;
using eng::Tweener;
using eng::Vec2;

// The square of the world the photo shows, from the dessert's own position: the cup, its
// toppings and a little of the party around them, inside the backdrop on any screen.
constexpr Vec2 kPhotoCentre{0.0f, 2.2f};
constexpr float kPhotoSide = 9.6f;
constexpr int kMinPixels = 256, kMaxPixels = 2048;
constexpr float kFlashSeconds = 0.35f;
constexpr float kHoldSeconds = 0.25f;  // the picture shows full size under the flash first
constexpr float kFlySeconds = 0.6f;
constexpr float kFlyTilt = -8.0f;      // the frame's own tilt, which the picture lands in
constexpr float kHopScale = 1.18f;
constexpr float kHopSeconds = 0.3f;
constexpr float kCardRoom = 0.94f;     // the most of the screen the flying card may take

eng::Sequence::MakeTween eased(eng::Sequence::MakeTween make, eng::Ease e) {
  return [make, e](Tweener& tw, GameObject& o) -> Tween& { return make(tw, o).ease(e); };
}
}  // namespace

DessertPhoto::DessertPhoto() { handler("TakePhoto", [this] { TakePhoto(); }); }

void DessertPhoto::readFields(eng::FieldReader& f) {
  f.read("Dessert", Dessert);
  f.read("Backdrop", Backdrop);
  f.read("PhotoBtn", PhotoBtn);
  f.read("Flash", Flash);
  f.read("FlyingPhoto", FlyingPhoto);
  f.read("PhotoFrame", PhotoFrame);
  f.read("FlyingPicture", FlyingPicture);
  f.read("FramePicture", FramePicture);
  f.read("ShutterSound", ShutterSound);
}

void DessertPhoto::start() {
  for (const Ref<GameObject>* o : {&Flash, &FlyingPhoto, &PhotoFrame})
    if (GameObject* g = o->get()) g->setActive(false);
  // The card first shows large and still, with the photo: its picture at that size is made now, so
  // the tap's frame copies it rather than scaling a larger one down (several times dearer).
  const eng::Camera* cam = engine().mainCamera();
  const eng::UIImage* card = FlyingPhoto.get() ? FlyingPhoto.get()->get<eng::UIImage>() : nullptr;
  if (!cam || !card || !card->sprite() || !(card->sprite()->size.x > 0.0f)) return;
  const float scale = std::get<1>(flightStart(*cam, photoPixels(*cam), {}));
  const float cardPx = card->localSize().x * scale / eng::UICanvas::unitsPerPixel(engine().layout());
  engine().sprites.prefetch(card->sprite(), cardPx / card->sprite()->size.x);
}

int DessertPhoto::photoPixels(const eng::Camera& cam) {
  return std::clamp(static_cast<int>(std::lround(kPhotoSide * cam.pixelsPerUnit())), kMinPixels, kMaxPixels);
}

std::tuple<Vec2, float> DessertPhoto::flightStart(const eng::Camera& cam, int px, Vec2 centre) const {
  const eng::ScreenLayout& screen = engine().layout();
  const eng::PhotoImage* picture = FlyingPicture.get();
  // The flight starts where the photographed square is on the screen, at its size there, but with
  // the whole card in sight: its border would run off a narrow or a squat screen.
  const float uiSide = static_cast<float>(px) * eng::UICanvas::unitsPerPixel(screen);
  Vec2 from = eng::UICanvas::screenToUi(screen, cam.worldToScreen(centre));
  float scale = uiSide / std::max(0.01f, picture ? picture->localSize().x : 1.0f);
  if (GameObject* flying = FlyingPhoto.get(); flying && flying->get<eng::UIImage>() && picture) {
    const Vec2 card = flying->get<eng::UIImage>()->localSize();
    const Vec2 room = eng::UICanvas::visibleSize(screen) * kCardRoom;
    scale = std::min({scale, room.x / std::max(0.01f, card.x), room.y / std::max(0.01f, card.y)});
    // `from` is the picture's centre, which sits above the card's.
    const Vec2 offset = picture->gameObject().localPosition() * scale;
    const Vec2 half = (room - card * scale) * 0.5f;
    from.x = std::clamp(from.x - offset.x, -half.x, half.x) + offset.x;
    from.y = std::clamp(from.y - offset.y, -half.y, half.y) + offset.y;
  }
  return {from, scale};
}

void DessertPhoto::TakePhoto() {
  eng::Engine& e = engine();
  GameObject* dessert = Dessert.get();
  const eng::Camera* cam = e.mainCamera();
  eng::PhotoImage* picture = FlyingPicture.get();
  if (!dessert || !cam || !picture) return;
  const Vec2 centre = dessert->position() + kPhotoCentre;
  // At the screen's own scale: every picture the photo needs is one the screen draws already.
  const float ppu = cam->pixelsPerUnit();
  const int px = photoPixels(*cam);
  std::vector<const GameObject*> objects;
  if (const GameObject* b = Backdrop.get()) objects.push_back(b);
  objects.push_back(dessert);
  eng::Image shot;
  // The picture flies with the very texture it was drawn into: nothing is uploaded on its first frame.
  auto shown = std::make_shared<eng::PixelTexture>(px, px);
  if (!e.renderObjects || !e.renderObjects(objects, centre, ppu, px, px, shot, shown.get())) {
    eng::logError("DessertPhoto: the photo could not be taken (no picture was drawn)");
    return;
  }
  eng::logInfo("Photo taken: " + std::to_string(px) + "x" + std::to_string(px));
  // The texture has pixels of its own: the store takes the picture itself, not a copy of it.
  picture->setTexture(std::move(shown), e.photos.save(std::move(shot)));
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(ShutterSound);
  const auto [from, scale] = flightStart(*cam, px, centre);
  showShot(from, scale);
}

void DessertPhoto::showShot(Vec2 from, float fromScale) {
  GameObject* flying = FlyingPhoto.get();
  GameObject* frame = PhotoFrame.get();
  if (!flying || !frame) return;
  if (eng::Button* b = PhotoBtn.get()) b->setInteractable(false);
  if (GameObject* flash = Flash.get()) {
    flash->setActive(true);
    if (auto* g = flash->get<eng::UIImage>()) g->setColor({1, 1, 1, 1});
  }
  flying->setActive(true);
  flying->setPosition(from);
  flying->setLocalScale({fromScale, fromScale});
  flying->setLocalRotation(0.0f);
  const Vec2 to = frame->position();
  const Vec2 frameScale = frame->localScale();
  eng::Sequence s(*this);
  s.dependsOn(Flash, FlyingPhoto, PhotoFrame, FramePicture, FlyingPicture)
      .launch(Flash, eased(fadeTo(0.0f, kFlashSeconds), eng::Ease::OutQuad))
      .wait(kHoldSeconds)
      .tween(FlyingPhoto, eased(moveTo(to, kFlySeconds), eng::Ease::InOutQuad))
      .with(FlyingPhoto, eased(scaleTo(frameScale, kFlySeconds), eng::Ease::InOutQuad))
      .with(FlyingPhoto, eased(rotateTo(kFlyTilt, kFlySeconds), eng::Ease::InOutQuad))
      .call([this, frameScale] {
        // The picture is in the frame now: the frame shows it and hops once.
        if (eng::PhotoImage* pic = FramePicture.get(); pic && FlyingPicture.get()) pic->copyFrom(*FlyingPicture.get());
        for (const Ref<GameObject>* o : {&FlyingPhoto, &Flash})
          if (GameObject* g = o->get()) g->setActive(false);
        if (GameObject* f = PhotoFrame.get()) {
          f->setActive(true);
          f->setLocalScale(frameScale * kHopScale);
        }
      })
      .tween(PhotoFrame, eased(scaleTo(frameScale, kHopSeconds), eng::Ease::OutBack))
      // However the show ends (an object of it missing too), the camera works again.
      .finally([btn = PhotoBtn] {
        if (eng::Button* b = btn.get()) b->setInteractable(true);
      });
  engine().sequences.run(std::move(s));
}

}  // namespace game
