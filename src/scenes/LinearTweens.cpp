#include "scenes/LinearTweens.h"

#include "platform/motion/Tweener.h"

namespace game {

using eng::GameObject;
using eng::Tween;
using eng::Tweener;

eng::Sequence::MakeTween rotateTo(float degrees, float seconds, float delay) {
  return [=](Tweener& tw, GameObject& o) -> Tween& {
    return tw.localRotate(o, degrees, seconds).delay(delay).ease(eng::Ease::Linear);
  };
}

eng::Sequence::MakeTween turnTo(float degrees, float seconds) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.rotate(o, degrees, seconds).ease(eng::Ease::Linear); };
}

eng::Sequence::MakeTween scaleTo(eng::Vec2 to, float seconds, float delay) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.scale(o, to, seconds).delay(delay).ease(eng::Ease::Linear); };
}

eng::Sequence::MakeTween slideTo(eng::Vec2 to, float seconds) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.localMove(o, to, seconds).ease(eng::Ease::Linear); };
}

eng::Sequence::MakeTween moveTo(eng::Vec2 to, float seconds) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.move(o, to, seconds).ease(eng::Ease::Linear); };
}

eng::Sequence::MakeTween liftBy(float dy, float seconds) {
  return [=](Tweener& tw, GameObject& o) -> Tween& {
    return tw.localMoveY(o, o.localPosition().y + dy, seconds).ease(eng::Ease::Linear);
  };
}

eng::Sequence::MakeTween jumpTo(eng::Vec2 to, float power, float seconds, float delay) {
  return [=](Tweener& tw, GameObject& o) -> Tween& {
    return tw.localJump(o, to, power, 1, seconds).delay(delay).ease(eng::Ease::Linear);
  };
}

eng::Sequence::MakeTween hopTo(eng::Vec2 to, float power, float seconds) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.jump(o, to, power, 1, seconds).ease(eng::Ease::Linear); };
}

eng::Sequence::MakeTween fadeTo(float alpha, float seconds, float delay) {
  return [=](Tweener& tw, GameObject& o) -> Tween& { return tw.fade(o, alpha, seconds).delay(delay).ease(eng::Ease::Linear); };
}

}  // namespace game
