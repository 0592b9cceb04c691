// The shared sound services: one music object across loads, the second loop
// source left alone while it plays, and vibration only when switched on.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "shell/BgSoundController.h"
#include "shell/Celebration.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"
#include "support/TestEngine.h"

namespace {

TEST(BgSound, ReloadingASceneKeepsTheFirstMusicObjectAndRemovesTheCopy) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.frames(2);
  game::BgSoundController* first = game::BgSoundController::Instance();
  ASSERT_NE(first, nullptr);
  auto* music = first->gameObject().get<eng::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.frames(2);
  EXPECT_EQ(game::BgSoundController::Instance(), first);
  EXPECT_EQ(e->world.findAllByName("BgSound").size(), 1u);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(first->gameObject().persistent());
}

TEST(SoundManager, PlayLoop1LeavesARunningSecondLoopAloneAndStopLoopClearsTheFirst) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e->audio.waitReady();
  e.frames(1);
  game::SoundManager* sm = game::SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  sm->PlayLoop1(sm->ScrapperMixingSound);
  e.seconds(0.3f);
  ASSERT_TRUE(sm->loop2Source->isPlaying());
  sm->PlayLoop1(sm->MilkSound);
  EXPECT_EQ(sm->loop2Source->clip(), sm->ScrapperMixingSound);
  sm->PlayLoop(sm->MilkSound);
  EXPECT_TRUE(sm->loopSource->isPlaying());
  sm->StopLoop();
  EXPECT_FALSE(sm->loopSource->isPlaying());
  EXPECT_FALSE(sm->loopSource->clip().valid());
  for (auto* clips : {&sm->DownTapSound, &sm->TaskFrontSound, &sm->DragUpDown, &sm->arrayOfCheerUps}) {
    ASSERT_FALSE(clips->empty());
    for (const auto& c : *clips) EXPECT_TRUE(c.ready()) << c.name();
  }
}

TEST(Celebration, VibratesOnlyWhenTheKeyHoldsOneAndAlwaysPlaysEffectAndSound) {
  struct Case {
    bool written;
    int value;
    bool vibrateArg;
    int vibrations;
  };
  const Case cases[] = {{false, 0, true, 0}, {true, 0, true, 0}, {true, 1, true, 1}, {true, 2, true, 0}, {true, 1, false, 0}};
  for (const auto& c : cases) {
    test::TestEngine e;
    ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
    e->scenes.instantiate("Celebrations");
    e->audio.waitReady();
    e.frames(1);
    if (c.written) e->store.setInt(game::keys::Vibration, c.value);
    game::TaskCompleteCelebration(*e, c.vibrateArg);
    EXPECT_EQ(e->serviceLog.count("device", "vibrate"), c.vibrations) << c.value << " " << c.vibrateArg;
    EXPECT_TRUE(game::SoundManager::instance->effectSource->isPlaying());
    int effects = 0, playing = 0;
    for (int n = 1; n <= 15; ++n)
      if (auto* o = e->world.find("TaskP" + std::to_string(n)))
        if (auto* ps = o->get<eng::ParticleSystem>()) {
          ++effects;
          playing += ps->isPlaying() ? 1 : 0;
        }
    EXPECT_EQ(effects, 15);
    EXPECT_EQ(playing, 1);
    EXPECT_FALSE(e.logged("is missing from the scene"));
  }
}

}  // namespace
