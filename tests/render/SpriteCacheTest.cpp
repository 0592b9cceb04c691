#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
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
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Warning) warnings_.emplace_back(text);
    });
    // 100x100 drawn 60 pixels wide: the rasteriser gives 61x61 for that size.
    std::ofstream(root_ / "sprites" / "Test" / "Square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
        << R"(<rect width="100" height="100" fill="#e03030"/></svg>)";
    // Drawn 100 pixels a unit it is large enough to be made, packed and read back in bands.
    std::ofstream(root_ / "sprites" / "Test" / "Wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700" viewBox="0 0 1000 700">)"
        << R"(<defs><radialGradient id="g" cx="50%" cy="50%" r="60%"><stop offset="0" stop-color="#fff7c7"/>)"
        << R"(<stop offset="1" stop-color="#ffcfe2"/></radialGradient></defs>)"
        << R"svg(<rect width="1000" height="700" fill="url(#g)"/><circle cx="500" cy="350" r="300" fill="#e03030"/></svg>)svg";
  }
  void TearDown() override {
    eng::setLogSink({});
    eng::Assets::setRoot(oldRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Rasterised pictures of one launch that prefetches the square at `ppu` pixels a unit.
  int launch(float ppu, uintmax_t diskLimit = eng::SpriteCache::kDiskLimit, const char* sprite = "Test/Square") {
    eng::SpriteCache cache;
    cache.setDiskCache(root_ / "cache", diskLimit);
    cache.setRasterising(true);
    const eng::SpriteAsset* square = cache.get(sprite);
    EXPECT_NE(square, nullptr);
    cache.prefetch(square, ppu);
    cache.waitIdle();
    eng::deliverQueuedLogs();
    return cache.rasterisedCount();
  }
  std::vector<fs::path> cached() const {
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(root_ / "cache")) files.push_back(f.path());
    return files;
  }

  fs::path root_;
  std::string oldRoot_;
  std::vector<std::string> warnings_;
};

TEST_F(SpriteCacheTest, WarmLaunchRasterisesNothingEvenWhereTheRasteriserRoundsTheSize) {
  for (const float ppu : {100.0f, 60.0f, 54.0f}) {
    SCOPED_TRACE(ppu);
    EXPECT_EQ(launch(ppu), 1);
    EXPECT_EQ(launch(ppu), 0);
  }
}

TEST_F(SpriteCacheTest, ADamagedCacheFileIsAWarningAndAFreshPicture) {
  const struct {
    const char* name;
    void (*damage)(const fs::path&);
  } cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"header only", [](const fs::path& f) { fs::resize_file(f, 12); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"not ours", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "PNG and then some bytes"; }},
      {"another size", [](const fs::path& f) {
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4);
         const int32_t w = 7;
         io.write(reinterpret_cast<const char*>(&w), sizeof w);
       }},
      {"scrambled pixels", [](const fs::path& f) {
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
         io.write("\xff\x00\xff\x00\xff\x00", 6);
       }},
      // Its header is right and it is 3 GB long (sparse): refused by its size, never read.
      {"far too long", [](const fs::path& f) { fs::resize_file(f, 3ull << 30); }},
      {"a folder", [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f / "inside");
       }},
      // The link goes, never what it points at: the sprites themselves, read again by the next launch.
      {"a link to a folder", [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory_symlink(f.parent_path().parent_path() / "sprites", f);
       }},
      {"a link to an endless device", [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink("/dev/zero", f);
       }},
      {"a FIFO", [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       }},
      // Opens, and its first read fails (EIO): this process's memory at address 0.
      {"a read error", [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink("/proc/self/mem", f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "cache");
    warnings_.clear();
    ASSERT_EQ(launch(100.0f), 1);
    ASSERT_EQ(cached().size(), 1u);
    const fs::path file = cached()[0];
    c.damage(file);
    EXPECT_EQ(launch(100.0f), 1);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file.string()), std::string::npos) << warnings_[0];
    // Written again, whole.
    EXPECT_EQ(launch(100.0f), 0);
    EXPECT_EQ(warnings_.size(), 1u);
  }
}

TEST_F(SpriteCacheTest, APictureMadeInBandsIsReadBackInBandsAndABandDamagedIsAFreshPicture) {
  const auto launchWide = [this] { return launch(100.0f, eng::SpriteCache::kDiskLimit, "Test/Wide"); };
  ASSERT_EQ(launchWide(), 1);
  ASSERT_EQ(cached().size(), 1u);
  const fs::path file = cached()[0];
  EXPECT_EQ(launchWide(), 0);
  EXPECT_TRUE(warnings_.empty());
  {
    // In the last band's frame, which the first band's reading never sees.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(fs::file_size(file) * 7 / 8));
    io.write("\xff\x00\xff\x00\xff\x00", 6);
  }
  EXPECT_EQ(launchWide(), 1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file.string()), std::string::npos) << warnings_[0];
  EXPECT_EQ(launchWide(), 0);
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(SpriteCacheTest, PicturesHeldBackUntilAFrameShowsAreStillMadeWithoutOne) {
  // No frame may ever show (a page that never waits): held back, they are made once the workers are idle.
  eng::SpriteCache cache;
  cache.setRasterising(true);
  cache.prefetch(cache.get("Test/Wide"), 100.0f);
  cache.holdUntilShown();
  cache.prefetch(cache.get("Test/Square"), 100.0f);
  cache.prefetch(cache.get("Test/Square"), 60.0f);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (cache.queuedCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(cache.queuedCount(), 0);
  EXPECT_EQ(cache.waitCount(), 0);
}

TEST_F(SpriteCacheTest, TheDiskCacheKeepsToItsBoundByDroppingTheLeastRecentlyUsed) {
  ASSERT_EQ(launch(100.0f), 1);
  const fs::path first = cached()[0];
  const uintmax_t limit = fs::file_size(first) * 3 / 2;  // room for one picture of the square, not two
  ASSERT_EQ(launch(100.0f, limit), 0);
  // Older files from an earlier format and temporary leftovers go too.
  std::ofstream(root_ / "cache" / "0123456789abcdef.raw") << "old";
  fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(launch(60.0f, limit), 1);
  ASSERT_EQ(cached().size(), 1u);
  EXPECT_NE(cached()[0], first);
  EXPECT_EQ(launch(60.0f, limit), 0);
  EXPECT_EQ(launch(100.0f, limit), 1);
  EXPECT_TRUE(warnings_.empty());
}

}  // namespace
