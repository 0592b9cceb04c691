#pragma once
// A UI button: a click (press and release on it) calls its bound handler, by
// name and argument, on the target object's components. Shrinks a little
// while pressed; a non-interactive button ignores the pointer.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace eng {

class Button : public Component {
  RT_COMPONENT(Button)
 public:
  void readFields(FieldReader& f) override;
  void awake() override;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  const std::string& handlerName() const { return handler_; }
  int argument() const { return arg_; }
  /// Binds the click (target null: this object).
  void bind(GameObject* target, std::string handler, int arg = 0);
  /// The pointer went down on it / left it / was released on it.
  void press();
  void cancel();
  /// Calls the bound handler, as a completed click does.
  void click();
  /// Whether the binding reaches a component with that handler.
  bool bindingValid() const;

 private:
  Ref<GameObject> target_;
  std::string handler_;
  int arg_ = 0;
  bool interactable_ = true;
  bool pressed_ = false;
  Vec2 restScale_{1, 1};
};

}  // namespace eng
