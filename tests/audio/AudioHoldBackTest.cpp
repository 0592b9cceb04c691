// Startup holds the clips back while the first frame's pictures are made: a clip a play waits for
// (headless) is still made at once, and the others are made once the hold ends, never lost to it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/res/Assets.h"

namespace {

class AudioHoldBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = eng::Assets::root();
    eng::Assets::setRoot(RT_TEST_ASSETS);
  }
  void TearDown() override { eng::Assets::setRoot(oldRoot_); }
  std::string oldRoot_;
};

TEST_F(AudioHoldBackTest, AClipAPlayWaitsForIsMadeWhileTheOthersAreHeld) {
  eng::AudioSystem audio;
  audio.setWaitOnPlay(true);
  audio.holdBack(true);
  const eng::AudioClip asked = audio.clip("DownTap1"), played = audio.clip("BowlWobbleSound");
  // Behind a clip that is held, so made only because it is waited for (within the wait, never after 30 s).
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(audio.awaitClip(played));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  audio.waitReady();
  EXPECT_TRUE(asked.ready());
}

TEST_F(AudioHoldBackTest, OnADeviceHeldClipsAreMadeOnceTheHoldEnds) {
  eng::AudioSystem audio;
  audio.holdBack(true);
  const eng::AudioClip clip = audio.clip("DownTap1");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  audio.update();
  EXPECT_FALSE(clip.ready());
  audio.holdBack(false);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!clip.ready() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.update();
  }
  EXPECT_TRUE(clip.ready());
}

}  // namespace
