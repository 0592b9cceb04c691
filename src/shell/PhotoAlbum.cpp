#include "shell/PhotoAlbum.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweener.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/ParentalGate.h"
#include "shell/SceneObjects.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(PhotoAlbum)

namespace {
using eng::GameObject;
using eng::Ref;

// A swipe is a mostly sideways slide of at least this share of the screen's width.
constexpr float kSwipeShare = 0.12f;
constexpr float kSlideFrom = 2.5f;  // UI units the card comes in from
constexpr float kSlideSeconds = 0.25f;
}  // namespace

PhotoAlbum::PhotoAlbum() {
  handler("OpenAlbum", [this] { OpenAlbum(); });
  handler("CloseAlbum", [this] { CloseAlbum(); });
  handler("AlbumNewer", [this] { AlbumNewer(); });
  handler("AlbumOlder", [this] { AlbumOlder(); });
  handler("AlbumBin", [this] { AlbumBin(); });
  handler("AlbumSave", [this] { AlbumSave(); });
}

void PhotoAlbum::readFields(eng::FieldReader& f) {
  f.read("AlbumBox", AlbumBox);
  f.read("AlbumCard", AlbumCard);
  f.read("AlbumPicture", AlbumPicture);
  f.read("MissingPicture", MissingPicture);
  f.read("EmptyState", EmptyState);
  f.read("NewerBtn", NewerBtn);
  f.read("OlderBtn", OlderBtn);
  f.read("BinBtn", BinBtn);
  f.read("SaveBtn", SaveBtn);
}

void PhotoAlbum::start() { Show(AlbumBox, false); }

void PhotoAlbum::update(float) {
  GameObject* box = AlbumBox.get();
  if (!open_ || !box) return;
  // The open box claims the pointer, which reads still for it while the parental gate claims it over
  // the box: a swipe begun before the gate ends there.
  const eng::PointerState& in = engine().input.pointerFor(*box);
  if (!in.held && !in.wentUp) swiping_ = false;
  if (in.wentDown) {
    swiping_ = true;
    swipeFrom_ = in.position;
  }
  if (!in.wentUp || !swiping_) return;
  swiping_ = false;
  const eng::Vec2 d = in.position - swipeFrom_;
  if (std::fabs(d.x) < kSwipeShare * engine().screenSize().x || std::fabs(d.x) < 2.0f * std::fabs(d.y)) return;
  if (d.x < 0) AlbumOlder();
  else AlbumNewer();
}

void PhotoAlbum::OpenAlbum() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  open_ = true;
  Show(AlbumBox, true);
  index_ = 0;
  refresh();
  eng::logInfo("Album: " + std::to_string(names_.size()) + " photos");
}

void PhotoAlbum::CloseAlbum() {
  if (!open_) return;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  open_ = false;
  Show(AlbumBox, false);
  if (eng::PhotoImage* p = AlbumPicture.get()) p->clear();
}

void PhotoAlbum::AlbumNewer() {
  if (index_ <= 0) return;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  showPhoto(index_ - 1, -1);
}

void PhotoAlbum::AlbumOlder() {
  if (index_ + 1 >= static_cast<int>(names_.size())) return;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  showPhoto(index_ + 1, 1);
}

void PhotoAlbum::AlbumBin() {
  if (index_ < 0 || index_ >= static_cast<int>(names_.size())) return;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  // Deleting what the child made is the grown-ups' decision. The name is taken now: the photo
  // shown may change before the gate is passed.
  ParentalGate::ask(*this, [this, name = names_[static_cast<size_t>(index_)]] { deletePhoto(name); });
}

void PhotoAlbum::AlbumSave() {
  if (!eng::Device::canHandOver() || index_ < 0 || index_ >= static_cast<int>(names_.size())) return;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  ParentalGate::ask(*this, [this, name = names_[static_cast<size_t>(index_)]] {
    if (open_) engine().device.handOver(engine().photos.folder() / name);
  });
}

void PhotoAlbum::deletePhoto(const std::string& name) {
  if (!open_) return;
  engine().photos.remove(name);
  refresh();
}

void PhotoAlbum::refresh() {
  names_ = engine().photos.list();
  showPhoto(std::min(index_, static_cast<int>(names_.size()) - 1), 0);
}

void PhotoAlbum::showPhoto(int index, int from) {
  const bool empty = names_.empty();
  index_ = std::max(0, index);
  Show(EmptyState, empty);
  Show(AlbumCard, !empty);
  Show(NewerBtn, !empty && index_ > 0);
  Show(OlderBtn, !empty && index_ + 1 < static_cast<int>(names_.size()));
  Show(BinBtn, !empty);
  Show(SaveBtn, !empty && eng::Device::canHandOver());
  eng::PhotoImage* picture = AlbumPicture.get();
  if (empty || !picture) return;
  const std::string& name = names_[static_cast<size_t>(index_)];
  eng::Image thumb;
  const bool readable = engine().photos.thumbnail(name, thumb);
  if (readable) picture->setImage(thumb, name);
  else picture->clear();
  Show(MissingPicture, !readable);
  GameObject* card = AlbumCard.get();
  if (!card || from == 0) return;
  // The card comes in from the side the finger pushed it from.
  const eng::Vec2 home{0.0f, card->localPosition().y};
  engine().tweens.kill(*card);
  card->setLocalPosition({home.x + kSlideFrom * static_cast<float>(from), home.y});
  eng::Sequence s(*this);
  s.tween(AlbumCard, [home](eng::Tweener& tw, GameObject& o) -> eng::Tween& {
    return tw.localMove(o, home, kSlideSeconds).ease(eng::Ease::OutBack);
  });
  engine().sequences.run(std::move(s));
}

}  // namespace game
