#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Graphic.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(Button)

namespace {
constexpr float kPressedScale = 0.95f;
constexpr float kDisabledShade = 0.82f;
}  // namespace

void Button::readFields(FieldReader& f) {
  f.read("target", target_);
  f.read("handler", handler_);
  f.read("arg", arg_);
  f.read("interactable", interactable_);
  if (handler_.empty()) f.error("a button needs a \"handler\"");
}

void Button::awake() {
  if (!target_) target_ = Ref<GameObject>(&gameObject());
  if (!handler_.empty() && !bindingValid())
    logError("Button " + gameObject().path() + ": no component of \"" + (target_ ? target_->path() : "?") +
             "\" has the handler \"" + handler_ + "\"");
  if (!interactable_) {
    interactable_ = true;
    setInteractable(false);
  }
}

void Button::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) cancel();
  // A locked button dims slightly, so a child sees it is no longer for pressing.
  if (auto* g = gameObject().get<Graphic>()) {
    Color c = g->color();
    const float k = on ? 1.0f / kDisabledShade : kDisabledShade;
    c.r = std::min(1.0f, c.r * k), c.g = std::min(1.0f, c.g * k), c.b = std::min(1.0f, c.b * k);
    g->setColor(c);
  }
}

void Button::bind(GameObject* target, std::string handler, int arg) {
  target_ = Ref<GameObject>(target ? target : &gameObject());
  handler_ = std::move(handler);
  arg_ = arg;
}

bool Button::bindingValid() const {
  GameObject* t = target_.get();
  if (!t) return false;
  for (auto& c : t->components())
    if (c->hasHandler(handler_)) return true;
  return false;
}

void Button::press() {
  if (!interactable_ || pressed_) return;
  pressed_ = true;
  restScale_ = gameObject().localScale();
  gameObject().setLocalScale(restScale_ * kPressedScale);
}

void Button::cancel() {
  if (!pressed_) return;
  pressed_ = false;
  gameObject().setLocalScale(restScale_);
}

void Button::click() {
  cancel();
  if (!interactable_ || !isActiveAndEnabled()) return;
  GameObject* t = target_.get();
  if (!t) return;
  for (auto& c : t->components())
    if (!c->removed() && c->callHandler(handler_, arg_)) return;
}

}  // namespace eng
