#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {

namespace {
uint64_t gNextSerial = 1;
}  // namespace

Component::Component() : serial_(gNextSerial++) {}

Engine& Component::engine() const { return object_->world().engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  const bool before = isActiveAndEnabled();
  enabled_ = on;
  if (!awoken_) return;
  const bool after = isActiveAndEnabled();
  if (after && !before) {
    enabledCalled_ = true;
    onEnable();
  } else if (before && !after && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

bool Component::callHandler(std::string_view name, int arg) {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return false;
  // Copy: the handler may replace itself or remove this component.
  auto fn = it->second;
  fn(arg);
  return true;
}

bool Component::hasHandler(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

void Component::handler(std::string name, std::function<void(int)> fn) { handlers_[std::move(name)] = std::move(fn); }

void Component::handler(std::string name, std::function<void()> fn) {
  handlers_[std::move(name)] = [f = std::move(fn)](int) { f(); };
}

}  // namespace eng
