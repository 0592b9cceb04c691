#include "shell/LoadingScene.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Globals.h"
#include "shell/Adverts.h"
#include "shell/GameManager.h"
#include "shell/SceneObjects.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(LoadingScene)

std::string LoadingScene::SceneName;

namespace {
const bool registered = eng::Globals::addString("SceneName", []() -> std::string& { return LoadingScene::SceneName; });

constexpr float kWobbleDegrees = 9.0f;
constexpr float kWobbleSeconds = 0.7f;
constexpr float kWobbles = 2.5f;  // swings side to side while it settles
}  // namespace

void LoadingScene::readFields(eng::FieldReader& f) {
  f.read("fillingBar", fillingBar);
  f.read("loadingAd", loadingAd);
  f.read("loading", loading);
  f.read("LoadingIcon", LoadingIcon);
  f.read("AdIcon", AdIcon);
}

void LoadingScene::showByReachability() {
  const bool advert =
      Adverts::Allowed(engine()) && engine().device.reachability() != eng::Reachability::NotReachable;
  Show(loading, !advert);
  Show(loadingAd, advert);
}

void LoadingScene::start() {
  eng::Engine& e = engine();
  GameManager& gm = GameManager::Instance();
  // No popup here, and none left open by the scene before.
  gm.ForUI = false;
  Adverts::ShowBanner(e);
  Show(loading, false);
  Show(loadingAd, false);
  showByReachability();
  gm.addcount += 1;
  const bool advertVisit = gm.addcount % 2 == 1;
  if (advertVisit) {
    eng::logInfo("Loading Counter " + std::to_string(gm.addcount));
    showByReachability();
  } else {
    Show(loadingAd, false);
    Show(loading, true);
  }
  eng::logInfo("Yes in Scene");
  startFrame_ = e.frame();
  eng::GameObject* bar = fillingBar.get();
  if (!bar) {
    eng::logError("LoadingScene: fillingBar is not set; loading " + eng::SceneManager::printable(SceneName) + " at once");
    loadTarget();
    return;
  }
  // The bar's tween calls back into this controller, which may live on another object.
  e.tweens.fill(*bar, 0.5f, 2.0f).ease(eng::Ease::Linear).dependsOn(*this).onComplete([this, advertVisit] {
    eng::Engine& en = engine();
    if (advertVisit) Adverts::ShowInterstitial(en);
    if (eng::GameObject* b = fillingBar.get())
      en.tweens.fill(*b, 1.0f, 2.0f).ease(eng::Ease::Linear).dependsOn(*this).onComplete([this] { loadTarget(); });
  });
}

void LoadingScene::loadTarget() {
  engine().scenes.load(SceneName);
  targetAsked_ = true;
  askedFrame_ = engine().frame();
}

void LoadingScene::wobble() {
  eng::Engine& e = engine();
  SoundManager::Play(&SoundManager::BowlWobbleSound);
  for (const eng::Ref<eng::GameObject>& bowl : {LoadingIcon, AdIcon}) {
    eng::GameObject* b = bowl.get();
    if (!b || !b->activeInHierarchy()) continue;
    // A tap during a wobble starts it over from upright.
    e.tweens.kill(*b);
    b->setLocalRotation(0.0f);
    e.tweens.value(*b, 1.0f, 0.0f, kWobbleSeconds, [bowl](float left) {
      constexpr float kTurn = 6.2831853f;
      if (eng::GameObject* o = bowl.get()) o->setLocalRotation(kWobbleDegrees * left * std::sin((1.0f - left) * kWobbles * kTurn));
    }).ease(eng::Ease::Linear);
  }
}

void LoadingScene::update(float) {
  // The next scene's pictures are made while the bar fills, asked for once this screen has shown
  // its first frame: the scene left behind has freed its own by then.
  if (!prefetched_ && engine().frame() > startFrame_) {
    prefetched_ = true;
    if (!SceneName.empty() && !targetAsked_) engine().scenes.prefetch(SceneName);
  }
  if (engine().input.pointerWentDown()) wobble();
  // A load replaces this scene at the end of the frame that asked for it;
  // still here a frame later, the target could not be loaded.
  if (!targetAsked_ || engine().frame() <= askedFrame_) return;
  targetAsked_ = false;
  eng::logError("LoadingScene: \"" + eng::SceneManager::printable(SceneName) + "\" couldn't be loaded; back to the main menu");
  engine().scenes.load("MainMenu");
}

}  // namespace game
