#pragma once
// The cooking scenes' tweens, which run at an even pace (Linear) unless a
// scene says otherwise: each makes a sequence step's tween on the step's
// target when the step begins.
#include "platform/core/Math.h"
#include "platform/motion/Sequence.h"

namespace game {

/// Local rotation to `degrees`.
eng::Sequence::MakeTween rotateTo(float degrees, float seconds, float delay = 0.0f);
/// World rotation to `degrees`.
eng::Sequence::MakeTween turnTo(float degrees, float seconds);
/// Local scale to `to`.
eng::Sequence::MakeTween scaleTo(eng::Vec2 to, float seconds, float delay = 0.0f);
/// Local position to `to`.
eng::Sequence::MakeTween slideTo(eng::Vec2 to, float seconds);
/// World position to `to`.
eng::Sequence::MakeTween moveTo(eng::Vec2 to, float seconds);
/// Local y by `dy` from where it stands when the step begins.
eng::Sequence::MakeTween liftBy(float dy, float seconds);
/// One local jump to `to` of height `power`.
eng::Sequence::MakeTween jumpTo(eng::Vec2 to, float power, float seconds, float delay = 0.0f);
/// One world jump to `to` of height `power`.
eng::Sequence::MakeTween hopTo(eng::Vec2 to, float power, float seconds);
/// The graphic's alpha to `alpha`.
eng::Sequence::MakeTween fadeTo(float alpha, float seconds, float delay = 0.0f);

}  // namespace game
