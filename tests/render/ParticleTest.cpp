#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleLibrary.h"
#include "platform/res/Assets.h"

namespace fs = std::filesystem;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() / ("particle-test-" + std::to_string(rd()) + "-" + std::to_string(tick));
    fs::create_directories(root_ / "particles");
    eng::Assets::setRoot(root_.string());
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level != eng::LogLevel::Info) problems_.emplace_back(text);
    });
  }

  void TearDown() override {
    eng::setLogSink({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void effect(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "particles" / (name + ".json"), std::ios::trunc) << text;
  }

  static eng::ParticleSystem* emitter(eng::Engine& engine, const std::string& effect) {
    auto* ps = engine.world.create("Fx").add<eng::ParticleSystem>();
    ps->setPlayOnAwake(false);
    ps->setEffect(effect);
    return ps;
  }

  static void step(eng::Engine& engine, float seconds) {
    engine.tick(seconds);
    engine.endFrame();
  }

  static std::vector<eng::DrawItem> drawn(const eng::ParticleSystem& ps) {
    eng::DrawList list;
    ps.collect(list);
    return list.items();
  }

  fs::path root_;
  eng::Engine engine_{eng::EngineConfig{}};
  std::vector<std::string> problems_;
};

TEST_F(ParticleTest, BurstsEmitTheirCountsAndParticlesDieAtTheEndOfTheirLifetime) {
  effect("Pop", R"({"duration": 1, "bursts": [{"time": 0, "count": 12}, {"time": 0.5, "count": 5}],
                    "lifetime": 0.75, "speed": [1, 2]})");
  eng::ParticleSystem* ps = emitter(engine_, "Pop");
  ps->play();
  // Steps of 1/8 s: the first batch is born in frame 1, the second in frame 4,
  // and each lives exactly six frames.
  const std::vector<int> alive = {12, 12, 12, 17, 17, 17, 5, 5, 5, 0};
  for (size_t f = 0; f < alive.size(); ++f) {
    step(engine_, 0.125f);
    EXPECT_EQ(ps->aliveCount(), alive[f]) << "frame " << f + 1;
    EXPECT_EQ(drawn(*ps).size(), static_cast<size_t>(alive[f]));
  }
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ParticleTest, ThePoolNeverGrowsPastItsMaximum) {
  effect("Flood", R"({"duration": 0.5, "loop": true, "rate": 2000, "bursts": [{"time": 0, "count": 50}],
                      "lifetime": 5, "maxParticles": 20})");
  eng::ParticleSystem* ps = emitter(engine_, "Flood");
  ps->play();
  for (int f = 0; f < 60; ++f) {
    step(engine_, 1.0f / 30.0f);
    ASSERT_EQ(ps->aliveCount(), 20) << "frame " << f;
    ASSERT_EQ(drawn(*ps).size(), 20u);
  }
}

TEST_F(ParticleTest, StopEndsEmissionAndClearEmptiesAtOnce) {
  effect("Drizzle", R"({"duration": 1, "loop": true, "rate": 40, "lifetime": 2})");
  eng::ParticleSystem* ps = emitter(engine_, "Drizzle");
  ps->play();
  step(engine_, 0.5f);
  const int before = ps->aliveCount();
  EXPECT_EQ(before, 20);
  ps->stop(false);
  step(engine_, 0.5f);
  EXPECT_EQ(ps->aliveCount(), before);
  EXPECT_TRUE(ps->isPlaying());
  ps->stop(true);
  EXPECT_EQ(ps->aliveCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(drawn(*ps).empty());
  // Time scale 0 freezes everything, including a fresh start.
  ps->play();
  engine_.time.timeScale = 0.0f;
  step(engine_, 0.5f);
  EXPECT_EQ(ps->aliveCount(), 0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  effect("Mix", R"({"duration": 1, "rate": 30, "bursts": [{"time": 0, "count": 10}], "lifetime": [0.5, 1.5],
                    "speed": [1, 4], "shape": {"type": "cone", "direction": 80, "angle": 40, "radius": 0.5},
                    "gravity": 3, "drag": 0.5, "size": [0.1, 0.3], "sizeOverLife": [0.5, 1, 0],
                    "rotation": [0, 360], "angularVelocity": [-90, 90], "alphaOverLife": [1, 0],
                    "colors": ["#E8384F", "#FFD23F", "#7BC043"]})");
  auto run = [](uint64_t seed) {
    eng::EngineConfig config;
    config.seed = seed;
    eng::Engine engine{config};
    eng::ParticleSystem* ps = emitter(engine, "Mix");
    ps->play();
    for (int f = 0; f < 20; ++f) step(engine, 1.0f / 30.0f);
    return drawn(*ps);
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  bool differs = a.size() != c.size();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].center, b[i].center);
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].rotation, b[i].rotation);
    EXPECT_EQ(a[i].color, b[i].color);
    if (i < c.size() && !(a[i].center == c[i].center)) differs = true;
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, EveryCelebrationLoadsCleanlyAndPlaysBriefly) {
  eng::Assets::setRoot(RT_TEST_ASSETS);
  eng::GameObject* root = engine_.scenes.instantiate("Celebrations");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Celebrations");
  ASSERT_EQ(root->childCount(), 15u);
  for (int n = 1; n <= 15; ++n) {
    const std::string name = "TaskP" + std::to_string(n);
    SCOPED_TRACE(name);
    eng::GameObject* child = root->find(name);
    ASSERT_NE(child, nullptr);
    auto* ps = child->get<eng::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->effect(), eng::ParticleLibrary::get(name));
    ASSERT_NE(ps->effect(), nullptr);
    EXPECT_FALSE(ps->effect()->loop);
    EXPECT_FALSE(ps->effect()->sprites.empty());
    EXPECT_GE(ps->sortingOrder(), 500);
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
  }
  // Each shows at once and is over in about one and a half to two and a half seconds.
  std::vector<float> endsAt(15, 0.0f);
  for (int f = 1; f <= 80; ++f) {
    step(engine_, 0.05f);
    for (int n = 0; n < 15; ++n) {
      auto* ps = root->child(n)->get<eng::ParticleSystem>();
      if (f == 1) {
        EXPECT_GT(ps->aliveCount(), 0) << "TaskP" << n + 1;
      }
      if (ps->isPlaying()) endsAt[n] = 0.05f * f;
    }
  }
  for (int n = 0; n < 15; ++n) {
    EXPECT_GE(endsAt[n], 1.5f) << "TaskP" << n + 1;
    EXPECT_LE(endsAt[n], 2.6f) << "TaskP" << n + 1;
  }
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

}  // namespace
