// Scene files with faults: each fault is one console error naming the file
// and the object path, and everything else of the scene is still built.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Assets.h"
#include "platform/scene/ComponentPrefetch.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace {

struct Pinger : eng::Component {
  RT_COMPONENT(Pinger)
 public:
  int pings = 0;
  // The handler is registered by name, which is how a Button described in a scene file can reach
  // it. The count tells which instance was hit.
  Pinger() { handler("Ping", [this] { ++pings; }); }
};
// Scene files name component types as text, so the type must be registered before a scene that
// uses it can be built.
RT_REGISTER_COMPONENT(Pinger)

struct Prepared : eng::Component {
  RT_COMPONENT(Prepared)
 public:
  static inline std::vector<std::string> made;
};
RT_REGISTER_COMPONENT(Prepared)
void prepare(eng::Engine&, const nlohmann::json& fields) { Prepared::made.push_back(fields.value("what", "")); }
RT_REGISTER_PREFETCH(Prepared, prepare)

class SceneFile : public ::testing::Test {
 protected:
  void SetUp() override { eng::Assets::setRoot(RT_FIXTURES); }
  test::TestEngine e;
  // Counts the lines that begin with "error: " and contain both texts. Asking for an exact count
  // of 1 catches a fault reported twice as well as one not reported at all.
  int errorsWith(const std::string& a, const std::string& b) {
    int n = 0;
    for (const auto& l : e.lines())
      if (l.rfind("error: ", 0) == 0 && l.find(a) != std::string::npos && l.find(b) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(SceneFile, EachFaultIsReportedWithFileAndPathAndTheRestLoads) {
  eng::Assets::setRoot(RT_FIXTURES);
  // Loading succeeds in spite of the faults: a bad entry costs only itself, not the scene.
  ASSERT_TRUE(e->scenes.loadNow("Broken"));
  EXPECT_EQ(e->scenes.activeScene(), "Broken");
  const std::string file = "scenes/Broken.json";
  EXPECT_EQ(errorsWith(file, "Typo: unknown component type \"SpriteRendrer\""), 1);
  EXPECT_EQ(errorsWith(file, "BadValue: \"position\" should be [x, y]"), 1);
  EXPECT_EQ(errorsWith(file, "BadValue: SpriteRenderer: field \"order\" should be a whole number"), 1);
  EXPECT_EQ(errorsWith(file, "BadValue: SpriteRenderer: field \"color\""), 1);
  EXPECT_EQ(errorsWith(file, "Holder/Dangling: Button.target: no object \"NoSuchObject\""), 1);
  EXPECT_EQ(errorsWith(file, "NoSprite: SpriteRenderer: sprite \"Missing/Thing\" not found"), 1);
  EXPECT_EQ(errorsWith(file, "NoSprite: SpriteRenderer: unknown field \"unknownField\""), 1);
  // This fault is looked up by the template's name rather than by the scene file, unlike the
  // checks around it.
  EXPECT_EQ(errorsWith("NoSuchTemplate", "file not found"), 1);
  EXPECT_EQ(errorsWith(file, "an object entry must be a JSON object"), 1);
  EXPECT_EQ(errorsWith(file, "(scene): unknown key \"layers\""), 1);

  eng::GameObject* good = e->world.find("Good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->localPosition(), (eng::Vec2{1, 2}));
  EXPECT_EQ(good->get<eng::SpriteRenderer>()->sortingOrder(), 4);
  // A faulty value keeps its default; a missing sprite leaves no sprite.
  EXPECT_EQ(e->world.find("BadValue")->get<eng::SpriteRenderer>()->sortingOrder(), 0);
  EXPECT_EQ(e->world.find("NoSprite")->get<eng::SpriteRenderer>()->sprite(), nullptr);
}

// A picture whose file is missing draws nothing, in the world and in the interface alike (the load
// reported it); an interface image that names no picture is a plain panel in its colour.
TEST_F(SceneFile, AMissingPictureDrawsNothingWhereverItIsAndPlainPanelsStillDraw) {
  ASSERT_TRUE(e->scenes.loadNow("MissingPictures"));
  struct Case {
    const char* object;
    size_t items;
  };
  for (const Case c : {Case{"WorldPicture", 0}, Case{"Panel", 1}, Case{"DefaultPanel", 1}, Case{"Picture", 0},
                       Case{"SizedPicture", 0}, Case{"Bar", 0}}) {
    eng::GameObject* o = e->world.find(c.object);
    ASSERT_NE(o, nullptr) << c.object;
    // Asking for the base type lets one loop cover world sprites and interface images alike.
    auto* g = o->get<eng::Graphic>();
    ASSERT_NE(g, nullptr) << c.object;
    eng::DrawList list;
    g->collect(list);
    // This has to be an ASSERT: it ends the test on a wrong count, before the first item of an
    // empty list could be read below.
    ASSERT_EQ(list.items().size(), c.items) << c.object;
    if (c.items) {
      EXPECT_EQ(list.items()[0].kind, eng::DrawItem::Kind::Rect) << c.object;
    }
  }
  // Four errors match the four objects expected to draw nothing: WorldPicture, Picture,
  // SizedPicture and Bar. The two panels must not add any.
  EXPECT_EQ(errorsWith("scenes/MissingPictures.json", "not found"), 4);
}

TEST_F(SceneFile, TemplateInstancesResolveTheirOwnChildrenFirst) {
  ASSERT_TRUE(e->scenes.loadNow("Broken"));
  eng::GameObject* b = e->world.find("PairB");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->localPosition(), (eng::Vec2{3, 0}));
  b->get<eng::Button>()->click();
  // The click must reach the Inner below PairB itself. Had the target been resolved to another
  // object of that name, this count would stay 0.
  EXPECT_EQ(e->world.find("PairB/Inner")->get<Pinger>()->pings, 1);
  eng::GameObject* made = e->scenes.instantiate("Pair", nullptr, {0, 5});
  ASSERT_NE(made, nullptr);
  made->get<eng::Button>()->click();
  // The instance made at run time repeats the check while PairB's Inner already exists, so a
  // search through the whole scene could pick the wrong one.
  EXPECT_EQ(made->find("Inner")->get<Pinger>()->pings, 1);
}

// A folder opened as a file tells a size of about 2^63: unreadable, never a resource of that size.
TEST_F(SceneFile, AFolderReadAsAResourceIsUnreadable) {
  std::string bytes = "left alone";
  EXPECT_FALSE(eng::Assets::read("scenes", bytes));
  EXPECT_FALSE(eng::Assets::read("scenes/", bytes));
}

TEST_F(SceneFile, MissingOrTruncatedSceneKeepsTheCurrentOne) {
  ASSERT_TRUE(e->scenes.loadNow("Broken"));
  e->scenes.load("NoSuchScene");
  EXPECT_TRUE(e.logged("Scene \"NoSuchScene\" couldn't be loaded"));
  // The error must be logged before any frame runs. This frame then gives a deferred scene change
  // its chance to happen, and Broken must still be active after it.
  e.frames(1);
  EXPECT_EQ(e->scenes.activeScene(), "Broken");
  EXPECT_NE(e->world.find("Good"), nullptr);
  // The current scene may only be torn down once the new file has been read and parsed, or this
  // failure would leave the world empty.
  EXPECT_FALSE(e->scenes.loadNow("Truncated"));  // the file exists but is no JSON
  EXPECT_TRUE(e.logged("Truncated.json: not valid JSON"));
  EXPECT_EQ(e->scenes.activeScene(), "Broken");
  EXPECT_NE(e->world.find("Good"), nullptr);
}

// Copying or printing a value recurses through its depth: one nested tens of thousands deep overflowed
// the stack while the scene was built. Past 256 levels the file is refused whole, the old scene kept.
TEST_F(SceneFile, ASceneOrTemplateNestedPastAllReasonIsRefusedWhole) {
  ASSERT_TRUE(e->scenes.loadNow("Broken"));
  EXPECT_FALSE(e->scenes.loadNow("TooDeep"));
  EXPECT_TRUE(e.logged("scenes/TooDeep.json: nested deeper than 256 levels")) << e.lines().back();
  EXPECT_EQ(e->scenes.activeScene(), "Broken");
  EXPECT_NE(e->world.find("Good"), nullptr);
  EXPECT_EQ(e->scenes.instantiate("TooDeep"), nullptr);
  EXPECT_EQ(errorsWith("prefabs/TooDeep.json", "nested deeper than 256 levels"), 1);
  EXPECT_EQ(e->world.find("Deep"), nullptr);
}

TEST_F(SceneFile, EveryComponentWithAPrefetchHookIsPreparedAheadInFileOrderChildrenIncluded) {
  Prepared::made.clear();
  const std::string scene = R"({"objects": [
    {"name": "A", "components": [{"type": "Prepared", "what": "first"}, {"type": "Pinger"}]},
    {"name": "B", "components": [{"type": "Pinger"}],
     "children": [{"name": "C", "components": [{"type": "Prepared", "what": "second"}]}]},
    {"name": "D", "components": [{"type": "Prepared"}, "not an object"]}]})";
  const eng::SceneLoader::Pictures pictures = eng::SceneLoader(*e).picturesOfText(scene);
  ASSERT_EQ(pictures.components.size(), 3u);
  EXPECT_TRUE(Prepared::made.empty()) << "collecting prepares nothing yet";
  for (const auto& prefetch : pictures.components) prefetch(*e);
  EXPECT_EQ(Prepared::made, (std::vector<std::string>{"first", "second", ""}));
}

}  // namespace
