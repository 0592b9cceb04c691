// Faults, what must never happen: a console error always; in the sanitizer build (the test build) the
// program stops right there, elsewhere the game goes on.
#include "platform/core/Fault.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "support/TestEngine.h"

namespace {

TEST(Fault, EachFaultIsAConsoleErrorAndStopsTheProgramWhereFaultsAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TestEngine e;
  const eng::Ref<eng::GameObject> unset;
  eng::GameObject& doomed = e->world.create("Doomed");
  const eng::Ref<eng::GameObject> gone = doomed;
  e->world.destroy(doomed);
  e.frames(1);
  struct Case {
    const char* what;
    std::function<void()> meet;
    std::string line;
  };
  const Case cases[] = {
      {"said outright", [] { eng::fault("two owners for one tween"); }, "Fault: two owners for one tween"},
      {"a reference never set, followed", [&] { EXPECT_EQ(unset.operator->(), nullptr); },
       "Fault: a reference never set was followed"},
      {"a reference to a destroyed object, followed", [&] { EXPECT_EQ(gone.operator->(), nullptr); },
       "Fault: a reference to object " + std::to_string(gone.id()) + ", which is gone, was followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (eng::faultsAbort()) {
      EXPECT_DEATH(c.meet(), c.line);
    } else {
      c.meet();
      EXPECT_TRUE(e.logged(c.line));
    }
  }
}

}  // namespace
