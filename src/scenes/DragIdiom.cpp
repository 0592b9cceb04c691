#include "scenes/DragIdiom.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "shell/SoundManager.h"

namespace game {

void DragIdiom::start() {
  pos = row_.homeIsLocal ? gameObject().localPosition() : gameObject().position();
  toolStart();
}

void DragIdiom::onPointerDown(const eng::PointerEvent& e) {
  offset_ = gameObject().position() - e.world;
  if (row_.tapSound)
    if (SoundManager* sm = SoundManager::instance.get(); sm && !sm->DownTapSound.empty()) {
      const int i = engine().random.range(0, static_cast<int>(sm->DownTapSound.size()));
      sm->PlayEffect(sm->DownTapSound[static_cast<size_t>(i)]);
    }
  toolPress();
  raise(DragEvent::Down);
}

void DragIdiom::onPointerDrag(const eng::PointerEvent& e) {
  toolDrag(e.world + offset_);
  raise(DragEvent::Move);
}

void DragIdiom::onPointerUp(const eng::PointerEvent&) {
  engine().device.setCursorVisible(true);
  toolRelease();
  raise(DragEvent::Up);
}

int DragIdiom::subscribe(DragEvent event, std::function<void()> fn) {
  subscribers_[static_cast<int>(event)].emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void DragIdiom::unsubscribe(DragEvent event, int id) {
  auto& list = subscribers_[static_cast<int>(event)];
  std::erase_if(list, [id](const auto& s) { return s.first == id; });
}

void DragIdiom::moveTo(eng::Vec2 world) { gameObject().setPosition(world); }

void DragIdiom::goHome() {
  if (row_.homeIsLocal) gameObject().setLocalPosition(pos);
  else gameObject().setPosition(pos);
}

void DragIdiom::raise(DragEvent event) {
  // A copy: a callback may subscribe or unsubscribe while the list is raised.
  const auto list = subscribers_[static_cast<int>(event)];
  for (const auto& s : list) s.second();
}

}  // namespace game
