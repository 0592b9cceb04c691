// The driver's object paths: every object gets one of its own where names
// repeat, each finds its object again, and the plain names and paths that
// always worked still find what they found.
#include <gtest/gtest.h>

#include <set>

#include "platform/app/ObjectPaths.h"
#include "support/TestEngine.h"

namespace {

using eng::ObjectPaths;

TEST(ObjectPaths, EveryObjectHasAPathOfItsOwnThatFindsItAgain) {
  test::TestEngine e;
  eng::World& w = e->world;
  // Two roots "Basket" (the first holds a "Bite" and two "Mark"s), a root
  // whose child is named like a later root, and that later root.
  eng::GameObject& basket0 = w.create("Basket");
  eng::GameObject& bite = w.create("Bite", &basket0);
  eng::GameObject& mark0 = w.create("Mark", &basket0);
  eng::GameObject& mark1 = w.create("Mark", &basket0);
  eng::GameObject& basket1 = w.create("Basket");
  eng::GameObject& mark2 = w.create("Mark", &basket1);
  eng::GameObject& panel = w.create("Panel");
  eng::GameObject& shadowing = w.create("Topping", &panel);
  eng::GameObject& topping = w.create("Topping");
  eng::GameObject& lone = w.create("Lone");

  const std::pair<eng::GameObject*, const char*> expected[] = {
      {&basket0, "Basket[0]"},    {&bite, "Basket[0]/Bite"}, {&mark0, "Basket[0]/Mark[0]"},
      {&mark1, "Basket[0]/Mark[1]"}, {&basket1, "Basket[1]"}, {&mark2, "Basket[1]/Mark"},
      {&panel, "Panel"},           {&shadowing, "Panel/Topping"}, {&topping, "Topping[0]"},
      {&lone, "Lone"}};
  std::set<std::string> seen;
  for (auto [object, path] : expected) {
    EXPECT_EQ(ObjectPaths::unique(*object), path);
    EXPECT_EQ(ObjectPaths::resolve(w, path), object) << path;
    seen.insert(path);
  }
  EXPECT_EQ(seen.size(), std::size(expected));

  // What plain names and paths found before, they find still.
  EXPECT_EQ(ObjectPaths::resolve(w, "Basket"), &basket0);
  EXPECT_EQ(ObjectPaths::resolve(w, "Mark"), &mark0);
  EXPECT_EQ(ObjectPaths::resolve(w, "Basket/Mark"), &mark0);
  EXPECT_EQ(ObjectPaths::resolve(w, "Topping"), &shadowing);
  for (const char* none : {"Basket[2]", "Basket[0]/Mark[2]", "Mark[x]", "Mark[]", "[0]", "Nobody", ""})
    EXPECT_EQ(ObjectPaths::resolve(w, none), nullptr) << none;

  // A destroyed sibling no longer counts.
  w.destroy(mark1);
  EXPECT_EQ(ObjectPaths::unique(mark0), "Basket[0]/Mark");
}

TEST(ObjectPaths, ANameThatLooksIndexedIsReadAsTheNameFirst) {
  test::TestEngine e;
  eng::GameObject& odd = e->world.create("Cup[1]");
  EXPECT_EQ(ObjectPaths::unique(odd), "Cup[1]");
  EXPECT_EQ(ObjectPaths::resolve(e->world, "Cup[1]"), &odd);
}

}  // namespace
