/*
 * Drops one random fruit per timer tick while play is on. The constructor registers spawn under
 * the member's handler name, and start repeats that same name, first after 0.5 and then every 1.0.
 * Each fruit made is listed in the controller's allFruits, from where the end of the game clears
 * it.
 */
#include "minigames/CatchGenerate.h"

#include "minigames/CatchGame.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace game {

template <const CatchMember& M>
CatchGenerate<M>::CatchGenerate() {
  handler(std::string(M.spawnMethod), [this] { spawn(); });
}

template <const CatchMember& M>
void CatchGenerate<M>::readFields(eng::FieldReader& f) {
  f.read("Fruits", Fruits);
  if (Fruits.empty()) f.error("field \"Fruits\" needs at least one template");
  f.read(M.generateField, controller);
}

template <const CatchMember& M>
void CatchGenerate<M>::start() {
  if (!controller) controller = CatchGame<M>::find(engine());
  // It ticks for the life of the scene; spawn() decides whether to drop anything.
  engine().scheduler.invokeRepeating(*this, std::string(M.spawnMethod), catching::kFirstSpawn, catching::kSpawnPeriod);
}

template <const CatchMember& M>
void CatchGenerate<M>::spawn() {
  // The timer also ticks during the hint and after completion; those ticks end here.
  if (CatchGame<M>::hintPopupBack || CatchGame<M>::gameComplete) return;
  eng::logInfo("next");
  if (Fruits.empty()) return;
  // The result indexes Fruits directly, so the range must leave out its upper bound: three
  // templates give 0 to 2. The empty check above keeps 0 to 0 from getting here.
  const auto& fruit = Fruits[static_cast<size_t>(engine().random.range(0, static_cast<int>(Fruits.size())))];
  const float x = engine().random.range(-catching::kSpawnHalfWidth, catching::kSpawnHalfWidth);
  eng::GameObject* o = engine().scenes.instantiate(fruit, nullptr, {x, catching::kSpawnY});
  if (!o) return;
  o->setRotation(0.0f);
  // Without a controller the fruit still drops but is on no list.
  if (CatchGame<M>* game = controller.get()) game->allFruits.emplace_back(o);
}

template class CatchGenerate<kAppleMember>;
template class CatchGenerate<kFruitMember>;
template class CatchGenerate<kPineMember>;

RT_REGISTER_COMPONENT(AppleGenerate)
RT_REGISTER_COMPONENT(FruitsGenerate)
RT_REGISTER_COMPONENT(PineappleGenerate)

}  // namespace game
