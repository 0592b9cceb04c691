// The confetti of every mini-game's win and the end popup it plays with: one rule in all of them,
// the confetti over the popup's dark layer and under its panel, its title ("Well done!") and its
// buttons, seen in the sorting orders.
#include <gtest/gtest.h>

#include <string>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using test::GameRun;
using test::query;
using test::Script;

TEST(CelebrationOrderE2E, ConfettiFliesOverThePopupsDarkLayerAndUnderItsTitleInEveryMiniGame) {
  const char* const scenes[] = {"AppleMiniGame",      "PineAppleMiniGame",   "FruitMiniGame",
                                "GrapesMiniGame",     "StrawbarryMiniGame",  "CardsMatchMiniGame"};
  const char* const above[] = {"FinalPanel", "FinalTitle", "AllButons1", "AllButons2"};
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  struct Lines {
    int dim;
    std::vector<int> confetti, above;
  };
  std::vector<Lines> lines;
  for (const char* scene : scenes) {
    s.add(std::string(R"({"cmd":"load","scene":")") + scene + "\"}");
    s.add(test::waitFrames(2));
    Lines l{s.add(query("FinalDim")), {}, {}};
    for (int n = 1; n <= 15; ++n) l.confetti.push_back(s.add(query("TaskP" + std::to_string(n))));
    for (const char* o : above) l.above.push_back(s.add(query(o)));
    lines.push_back(l);
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(scenes[k]);
    const Lines& l = lines[k];
    const int dim = run.reply(l.dim)["sortingOrder"];
    for (int c : l.confetti) {
      const int order = run.reply(c)["sortingOrder"];
      EXPECT_GT(order, dim) << run.reply(c)["name"];
      for (size_t a = 0; a < l.above.size(); ++a)
        EXPECT_LT(order, run.reply(l.above[a])["sortingOrder"].get<int>()) << run.reply(c)["name"] << " / " << above[a];
    }
  }
}

}  // namespace
