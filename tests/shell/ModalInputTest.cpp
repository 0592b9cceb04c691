// The menu's popups own the pointer: a component added to the scene that
// checks nothing of its own hears no press, drag, release or click, and
// polls a still pointer, under each popup (settings, exit prompt, privacy
// notice, parental gate, album, the gate over the album or the settings, the
// settings over the album),
// while the popup's own buttons answer; once the popup is closed by its own
// button, the component hears the same tap again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/ScreenBox.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/GameManager.h"
#include "shell/ParentalGate.h"
#include "shell/PhotoAlbum.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SettingPopup.h"
#include "shell/SettingsKeys.h"
#include "support/SquareCollider.h"
#include "support/TestEngine.h"

namespace {

// A new gameplay component that forgets every popup: it takes whatever reaches it.
struct Unchecked : eng::Component {
  RT_COMPONENT(Unchecked)
 public:
  int heard = 0;
  void onPointerDown(const eng::PointerEvent&) override { ++heard; }
  void onPointerDrag(const eng::PointerEvent&) override { ++heard; }
  void onPointerUp(const eng::PointerEvent&) override { ++heard; }
  void onPointerClick(const eng::PointerEvent&) override { ++heard; }
  void update(float) override {
    const eng::Input& in = engine().input;
    if (in.pointerHeld() || in.pointerWentDown() || in.pointerWentUp() || !in.touches().empty()) ++heard;
  }
};

class ModalInput : public ::testing::Test {
 public:
  void SetUp() override {
    e->store.setInt(game::keys::IsFirstTime, 1);
    e->store.setInt(game::keys::Privacy, 1);
    ASSERT_TRUE(e->scenes.loadNow("MainMenu"));
    e.seconds(2.0f);  // the menu is ready: the exit prompt may open
    eng::GameObject& o = e->world.create("Unchecked");
    o.add<eng::SpriteRenderer>()->setSortingOrder(1000);
    o.add<test::SquareCollider>()->halfSide = 1.0f;
    unchecked = o.add<Unchecked>();
    e.frames(1);
  }
  void TearDown() override { game::GameManager::Instance().ForUI = false; }

  template <class T>
  T& find() {
    T* c = e->world.findComponent<T>().get();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  void tapAt(eng::Vec2 screen) {
    e->input.pointerDown(screen);
    e.frames(1);
    e->input.pointerUp(screen);
    e.frames(2);
  }
  /// A tap on the middle of what an object draws; false when it draws nothing.
  bool tap(const std::string& name) {
    eng::GameObject* o = e->world.find(name);
    const auto box = o ? eng::ScreenBox::of(*e, *o) : std::nullopt;
    if (!box) return false;
    tapAt(box->centre());
    return true;
  }
  /// What the unchecked component heard of a tap on it, and of one held through a change.
  int heardOfATap() {
    unchecked->heard = 0;
    tapAt(e->mainCamera()->worldToScreen(unchecked->gameObject().position()));
    return unchecked->heard;
  }
  void back() {
    e->input.backKey(true);
    e.frames(1);
    e->input.backKey(false);
    e.frames(1);
  }

  test::TestEngine e;
  Unchecked* unchecked = nullptr;
};

struct Case {
  const char* popup;
  std::function<void(ModalInput&)> open;
  std::vector<const char*> closeButtons;  // tapped in turn, the top popup's first
};

TEST_F(ModalInput, UnderEveryPopupAComponentWithoutChecksHearsNothingAndAfterItHearsAgain) {
  auto album = [](ModalInput& t) { t.find<game::PhotoAlbum>().OpenAlbum(); };
  auto gate = [](ModalInput& t) { game::ParentalGate::ask(*t.unchecked, [] {}); };
  auto settings = [](ModalInput& t) { t.find<game::SettingPopup>().settingPanelOpen(); };
  const Case cases[] = {
      {"settings", settings, {"SettingCloseButton"}},
      {"exit prompt", [](ModalInput& t) { t.back(); }, {"No"}},
      {"privacy notice", [](ModalInput& t) { t.find<game::PrivacyPolicy>().ShowPrivacy(); }, {"PrivacyOk"}},
      {"parental gate", gate, {"GateClose"}},
      {"album", album, {"AlbumClose"}},
      {"gate over the album", [&](ModalInput& t) { album(t), gate(t); }, {"GateClose", "AlbumClose"}},
      {"gate over the settings", [&](ModalInput& t) { settings(t), gate(t); }, {"GateClose", "SettingCloseButton"}},
      {"settings over the album", [&](ModalInput& t) { album(t), settings(t); }, {"SettingCloseButton", "AlbumClose"}},
  };
  ASSERT_GT(heardOfATap(), 0) << "the component hears a tap with nothing open";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    // A press from before the popup is held through it: its drags and release go nowhere.
    const eng::Vec2 on = e->mainCamera()->worldToScreen(unchecked->gameObject().position());
    e->input.pointerDown(on);
    e.frames(1);
    c.open(*this);
    e.frames(1);
    EXPECT_TRUE(e->input.claimed());
    unchecked->heard = 0;
    e->input.pointerMove(on + eng::Vec2{4, 4});
    e.frames(2);
    e->input.pointerUp(on);
    e.frames(1);
    EXPECT_EQ(unchecked->heard, 0) << "a press held through the popup";
    EXPECT_EQ(heardOfATap(), 0) << "a tap under the popup";
    for (const char* button : c.closeButtons) {
      EXPECT_EQ(heardOfATap(), 0) << "before " << button;
      ASSERT_TRUE(tap(button)) << button;
    }
    EXPECT_FALSE(e->input.claimed()) << "the popup's own buttons closed it";
    EXPECT_FALSE(game::GameManager::Instance().ForUI);
    EXPECT_GT(heardOfATap(), 0) << "once it is closed";
  }
}

}  // namespace
