#pragma once
// The page around the game in a browser. Its script asks the running game a few things as JSON
// (`rt_page` on the web build): the scene, game time and frame, the last frame's cost, where an
// object or a handler's button is on screen, a setting, a global (as the driver's), the photos.
// The browser tests find what to touch this way and then touch it with real touch events, as a
// finger would; the figures read the frames' cost.
#include <string>
#include <string_view>

namespace eng {

class App;

class WebPage {
 public:
  /// The running app the page's questions are about, or null while there is none.
  static void attach(App* app);
  /// Answers one question, {"ask":"state"|"where"|"pref"|"global"|"photos", ...}; an error is {"error": text}.
  static std::string answer(std::string_view request);
};

}  // namespace eng
