// The photo folder and the atomic writer under it: a kill in the middle of a save leaves no
// photo, only a temporary file that the next start removes; a name is never taken twice; a
// damaged photo, a damaged or missing thumbnail and a `photos` that is a file are reported by
// name, and no photo is ever lost.
#include "platform/store/PhotoStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"
#include "platform/store/AtomicFile.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

using test::readBytes;
using test::writeBytes;

eng::Image picture(int w, int h, std::uint8_t shade) {
  eng::Image im;
  im.width = w;
  im.height = h;
  im.rgba.assign(static_cast<size_t>(w) * h * 4, shade);
  for (size_t i = 3; i < im.rgba.size(); i += 4) im.rgba[i] = 255;
  return im;
}

class PhotoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("photo-store-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    photos_ = dir_ / "photos";
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level != eng::LogLevel::Info) problems_.emplace_back(text);
    });
  }
  void TearDown() override {
    eng::setLogSink({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::set<std::string> entries(const fs::path& dir) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  bool reported(const std::string& text) const {
    for (const auto& p : problems_)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }
  // Saves and waits for the worker; its console lines come through on this thread.
  static std::string saveNow(eng::PhotoStore& store, const eng::Image& im) {
    const std::string name = store.save(im);
    store.waitIdle();
    eng::deliverQueuedLogs();
    return name;
  }

  fs::path dir_, photos_;
  std::vector<std::string> problems_;
};

TEST_F(PhotoStoreTest, AKillAfterTheTemporaryFileLeavesNoPhotoAndTheNextStartRemovesIt) {
  fs::create_directories(photos_);
  const fs::path file = photos_ / "dessert-20260101-120000-1.png";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::AtomicWriteOptions o;
    o.replace = false;
    o.afterTempWritten = [] { std::raise(SIGKILL); };
    (void)eng::writeAtomically(file, std::string(100000, 'x'), o);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(entries(photos_), std::set<std::string>{"dessert-20260101-120000-1.png.tmp"}) << "only the temporary file";

  eng::PhotoStore store;
  store.open(photos_);
  EXPECT_TRUE(entries(photos_).empty());
  EXPECT_TRUE(store.list().empty());
  EXPECT_TRUE(reported("dessert-20260101-120000-1.png.tmp")) << "the removal is told";
}

TEST_F(PhotoStoreTest, AWriteThatMustNotReplaceKeepsTheFileThereAndLeavesNoTemporaryFile) {
  fs::create_directories(photos_);
  const fs::path file = photos_ / "dessert-20260101-120000-1.png";
  writeBytes(file, "older photo");
  eng::AtomicWriteOptions o;
  o.replace = false;
  const eng::WriteFailure f = eng::writeAtomically(file, "newer photo", o);
  EXPECT_EQ(f.ec, std::errc::file_exists);
  EXPECT_EQ(readBytes(file), "older photo");
  EXPECT_EQ(entries(photos_).size(), 1u);
}

TEST_F(PhotoStoreTest, PhotosSavedAtOnceTakeNamesOfTheirOwnNewestFirstWithThumbnails) {
  eng::PhotoStore store;
  store.open(photos_);
  std::vector<std::string> names;
  for (std::uint8_t shade : {10, 120, 240}) names.push_back(store.save(picture(64, 48, shade)));
  store.waitIdle();
  eng::deliverQueuedLogs();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  const std::vector<std::string> listed = store.list();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed, (std::vector<std::string>{names[2], names[1], names[0]})) << "newest first";
  eng::Image back;
  ASSERT_TRUE(eng::decodePng(readBytes(photos_ / names[1]), back));
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 48);
  EXPECT_EQ(back.rgba[0], 120);
  EXPECT_TRUE(fs::is_regular_file(photos_ / "thumbs" / names[1]));
  // A later store of the same folder goes on counting past what is there.
  eng::PhotoStore again;
  again.open(photos_);
  const std::string next = saveNow(again, picture(8, 8, 1));
  EXPECT_EQ(again.list().front(), next);
  EXPECT_EQ(again.list().size(), 4u);
  EXPECT_TRUE(problems_.empty());
}

TEST_F(PhotoStoreTest, ThumbnailsAreMadeAgainWhenMissingOrDamagedAndADamagedPhotoIsReportedAndKept) {
  eng::PhotoStore store;
  store.open(photos_);
  const std::string big = saveNow(store, picture(1000, 600, 90));
  const fs::path thumb = photos_ / "thumbs" / big;
  eng::Image t;
  ASSERT_TRUE(eng::decodePng(readBytes(thumb), t));
  EXPECT_EQ(t.width, eng::PhotoStore::kThumbSide);
  EXPECT_EQ(t.height, eng::PhotoStore::kThumbSide * 600 / 1000);
  for (const std::string& damage : {std::string(), std::string("not a png")}) {
    if (damage.empty()) fs::remove(thumb);
    else writeBytes(thumb, damage);
    ASSERT_TRUE(store.thumbnail(big, t));
    EXPECT_EQ(t.width, eng::PhotoStore::kThumbSide);
    store.waitIdle();  // written on the worker, so the album never waits for it
    EXPECT_TRUE(eng::decodePng(readBytes(thumb), t)) << "kept again";
  }
  const std::string photo = readBytes(photos_ / big);
  writeBytes(photos_ / big, photo.substr(0, photo.size() / 2));  // cut short
  fs::remove(thumb);
  EXPECT_FALSE(store.thumbnail(big, t));
  EXPECT_TRUE(reported(big)) << "named in the error";
  EXPECT_TRUE(fs::exists(photos_ / big)) << "a damaged photo is never deleted";
  EXPECT_EQ(store.list(), std::vector<std::string>{big});
}

// A picture larger than any photo is refused from its header, before a pixel is unpacked (a few
// megabytes of PNG can declare 30000x30000): as a photo and as its thumbnail.
TEST_F(PhotoStoreTest, APictureOverFourThousandPixelsASideIsReportedAndKeptUnread) {
  const struct {
    const char* name;
    int w, h;
    const char* said;
  } cases[] = {
      {"dessert-20260101-120000-1.png", eng::kMaxPngSide + 1, 1, " is 4097x1 pixels, more than 4096 a side"},
      {"dessert-20260101-120000-2.png", 1, eng::kMaxPngSide + 1, " is 1x4097 pixels, more than 4096 a side"},
  };
  eng::PhotoStore store;
  store.open(photos_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(photos_ / "thumbs");
    const std::string png = eng::encodePng(picture(c.w, c.h, 90));
    writeBytes(photos_ / c.name, png);
    writeBytes(photos_ / "thumbs" / c.name, png);
    problems_.clear();
    eng::Image t;
    EXPECT_FALSE(store.thumbnail(c.name, t));
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(reported((photos_ / c.name).string() + c.said)) << (problems_.empty() ? "" : problems_[0]);
    EXPECT_EQ(readBytes(photos_ / c.name), png) << "never deleted";
  }
}

TEST_F(PhotoStoreTest, APhotosFolderThatIsAFileIsReportedAndLeftAlone) {
  writeBytes(photos_, "someone's file");
  eng::PhotoStore store;
  store.open(photos_);
  EXPECT_EQ(store.save(picture(8, 8, 5)), "");
  EXPECT_TRUE(store.list().empty());
  EXPECT_TRUE(reported(photos_.string()));
  EXPECT_EQ(readBytes(photos_), "someone's file");
}

TEST_F(PhotoStoreTest, OnlyPhotoNamesAreListedAndDeleted) {
  fs::create_directories(photos_ / "dessert-20260101-120000-9.png");  // a folder, not a photo
  for (const char* other : {"notes.txt", "dessert-2026-1.png", "dessert-20260101-120000-1.png.tmp-3"})
    writeBytes(photos_ / other, "x");
  eng::PhotoStore store;
  store.open(photos_);
  EXPECT_TRUE(store.list().empty());
  EXPECT_FALSE(store.remove("notes.txt"));
  EXPECT_TRUE(fs::exists(photos_ / "notes.txt"));
  const std::string name = saveNow(store, picture(8, 8, 5));
  EXPECT_TRUE(store.remove(name));
  EXPECT_FALSE(fs::exists(photos_ / name));
  EXPECT_FALSE(fs::exists(photos_ / "thumbs" / name));
  EXPECT_FALSE(fs::exists(photos_ / "dessert-20260101-120000-1.png.tmp-3")) << "left by an interrupted save";
}

}  // namespace
