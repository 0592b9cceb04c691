#pragma once
// The loading screen between scenes: a bar that fills in two halves over
// 4 s, an advert on every second visit, then the target scene. While it
// shows, the target's pictures are prepared in the background. A target
// that cannot be loaded sends the player back to the main menu. A tap
// anywhere wobbles the bowl on show, with a sound, so waiting is play too.
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class LoadingScene : public eng::Component {
  RT_COMPONENT(LoadingScene)
 public:
  /// The scene to load when the bar is full; empty until the first switch, then the last target.
  static std::string SceneName;

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  eng::Ref<eng::GameObject> fillingBar, loadingAd, loading;
  /// The bowl of each look: the plain one and the advert one.
  eng::Ref<eng::GameObject> LoadingIcon, AdIcon;

 private:
  /// Shows the advert display when online and adverts are allowed, the plain one otherwise.
  void showByReachability();
  /// Asks for the target; update() notices when this scene outlives the request.
  void loadTarget();
  /// The bowl on show rocks from side to side and settles.
  void wobble();

  bool targetAsked_ = false;
  uint64_t askedFrame_ = 0;
  uint64_t startFrame_ = 0;
  bool prefetched_ = false;  // the next scene's pictures asked for
};

}  // namespace game
