// A controller's field may name an object the scene file lacks, one without the component asked
// for, or one already gone: the shared actions skip it without a word and the scene goes on.
#include "shell/SceneObjects.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/TestEngine.h"

namespace {

using ObjectRef = eng::Ref<eng::GameObject>;

TEST(SceneObjects, AMissingOrGoneObjectOrComponentIsSkipped) {
  test::TestEngine e;
  eng::GameObject& bare = e->world.create("Bare");
  eng::GameObject& gone = e->world.create("Gone");
  const ObjectRef goneRef(gone);
  e->world.destroy(gone);
  e.frames(1);
  for (const ObjectRef& o : {ObjectRef{}, ObjectRef(bare), goneRef}) {
    game::PlayClip(o.get(), "AnyClip");
    game::PlayParticles(o, true);
    game::PlayParticles(o, false);
    game::Show(o, false);
  }
  EXPECT_FALSE(bare.activeSelf());
  game::Show(bare, true);
  EXPECT_TRUE(bare.activeSelf());
  EXPECT_TRUE(e.lines().empty()) << e.lines().front();
}

}  // namespace
