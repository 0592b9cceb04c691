#pragma once
// What every controller does to the objects its fields name: show or hide one, play one of its
// clips, start or stop its particle effect. An object or component the scene file lacks (or that
// is gone) is skipped, so a missing piece never stops the scene.
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

/// Shows (`on`) or hides the object.
void Show(const eng::Ref<eng::GameObject>& object, bool on);

/// Plays the clip named `clip` on the object's Animation.
void PlayClip(eng::GameObject* object, const char* clip);

/// Starts (`on`) or stops the object's ParticleSystem.
void PlayParticles(const eng::Ref<eng::GameObject>& object, bool on);

}  // namespace game
