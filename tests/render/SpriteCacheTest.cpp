#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/res/Assets.h"

namespace fs = std::filesystem;

namespace {

class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() / ("sprite-cache-test-" + std::to_string(rd()) + "-" + std::to_string(tick));
    fs::create_directories(root_ / "sprites" / "Test");
    oldRoot_ = eng::Assets::root();
    eng::Assets::setRoot(root_.string());
    // 100x100 drawn 60 pixels wide: the rasteriser gives 61x61 for that size.
    std::ofstream(root_ / "sprites" / "Test" / "Square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
        << R"(<rect width="100" height="100" fill="#e03030"/></svg>)";
  }
  void TearDown() override {
    eng::Assets::setRoot(oldRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Rasterised pictures of one launch that prefetches the square at `ppu` pixels a unit.
  int launch(float ppu) {
    eng::SpriteCache cache;
    cache.setDiskCache(root_ / "cache");
    cache.setRasterising(true);
    const eng::SpriteAsset* square = cache.get("Test/Square");
    EXPECT_NE(square, nullptr);
    cache.prefetch(square, ppu);
    cache.waitIdle();
    return cache.rasterisedCount();
  }

  fs::path root_;
  std::string oldRoot_;
};

TEST_F(SpriteCacheTest, WarmLaunchRasterisesNothingEvenWhereTheRasteriserRoundsTheSize) {
  for (const float ppu : {100.0f, 60.0f, 54.0f}) {
    SCOPED_TRACE(ppu);
    EXPECT_EQ(launch(ppu), 1);
    EXPECT_EQ(launch(ppu), 0);
  }
}

}  // namespace
