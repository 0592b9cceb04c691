#pragma once
// Every advertising call the game makes goes through here: none of any kind
// before the player has accepted the privacy notice.
namespace eng {
class Engine;
}

namespace game {

class Adverts {
 public:
  /// True once the privacy notice has been accepted on this installation.
  static bool Allowed(const eng::Engine& engine);
  /// Asks for the banner, once allowed.
  static void ShowBanner(eng::Engine& engine);
  /// Takes the banner away, once allowed.
  static void HideBanner(eng::Engine& engine);
  /// Asks for an interstitial, once allowed.
  static void ShowInterstitial(eng::Engine& engine);
};

}  // namespace game
