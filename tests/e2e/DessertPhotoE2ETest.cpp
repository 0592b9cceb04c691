// Dessert photos and the album through the real game: a photo taken in the final decoration is
// a PNG of the expected size in the data folder's photos/, two never share a name, and the
// feedback (flash, shutter, the picture landing in the frame) plays; the album shows the newest
// first, turns with the arrows and a swipe, puts a friendly picture where a photo is damaged,
// deletes only through the parental gate, cleans what an interrupted save left, and goes on when
// `photos` is a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/render/PngCodec.h"
#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/LiveGame.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using test::click;
using test::eatingPhase;
using test::readBytes;
using test::GameOutput;
using test::GameRun;
using test::query;
using test::Script;
using test::wait;

bool shown(const GameRun& run, int line) { return run.reply(line)["activeInHierarchy"].get<bool>(); }

TEST(DessertPhotoE2E, TwoPhotosOfTheDessertArePngsAtTheScreensScaleUnderNamesOfTheirOwn) {
  test::TempDir dir;
  Script s;
  test::openAccepted(s, "FinalDecorationScene");
  s.add(wait(0.5f));
  const int beforeDone = s.add(query("PhotoBtn"));
  s.add(click("DecorationButton", 1));
  s.add(click("DoneBtnPress"));
  s.add(click("FinalDoneButtonPress"));
  s.add(wait(1.0f));
  const int afterDone = s.add(query("PhotoBtn"));
  s.add(click("BiteEatBtn"));
  const int first = s.add(click("TakePhoto"));
  const int flash = s.add(query("PhotoFlash"));
  const int flying = s.add(query("FlyingPicture"));
  const int locked = s.add(query("PhotoBtn"));
  // Headless, a save takes no game time: the same script prints the same lines on any machine.
  const int saved = s.add(R"({"cmd":"wait_until","log":"Photo saved","timeout":0.05})");
  s.add(wait(1.3f));
  const int framed = s.add(query("FramePicture"));
  const int landedFlash = s.add(query("PhotoFlash"));
  const int unlocked = s.add(query("PhotoBtn"));
  s.add(click("TakePhoto"));
  s.add(wait(1.3f));
  const int listed = s.add(R"({"cmd":"photos","wait":true})");
  const int framedAgain = s.add(query("FramePicture"));
  GameRun run(s.text(), dir.path(), {"--size", "600x1000"});
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_FALSE(shown(run, beforeDone)) << "no camera while decorating";
  EXPECT_TRUE(shown(run, afterDone));
  EXPECT_EQ(run.error(first), "");
  EXPECT_TRUE(shown(run, flash));
  EXPECT_GT(run.reply(flash)["color"][3].get<float>(), 0.85f) << "the flash starts white";
  EXPECT_TRUE(shown(run, flying));
  EXPECT_EQ(run.reply(locked)["interactable"], false);
  EXPECT_EQ(run.reply(saved), true) << run.error(saved);
  EXPECT_FALSE(shown(run, landedFlash));
  EXPECT_EQ(run.reply(unlocked)["interactable"], true);
  EXPECT_EQ(run.framesOfSound("ShutterSound").size(), 2u);

  const auto files = run.reply(listed)["files"];
  ASSERT_EQ(files.size(), 2u) << run.dump();
  EXPECT_NE(files[0], files[1]);
  EXPECT_EQ(run.reply(framed)["photo"], files[1]) << "the first photo in the frame, then the second";
  EXPECT_EQ(run.reply(framedAgain)["photo"], files[0]) << "newest first";
  EXPECT_EQ(run.logged("Photo saved: "), 2);
  for (const auto& f : files) {
    const fs::path file = dir.path() / "photos" / f.get<std::string>();
    eng::Image im;
    ASSERT_TRUE(eng::decodePng(readBytes(file), im)) << file;
    // 9.6 world units at the screen's own scale: wider than 9:16, its 1000 pixels show the design's 18.2 units high.
    EXPECT_EQ(im.width, 527);
    EXPECT_EQ(im.height, 527);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "photos" / "thumbs" / f.get<std::string>()));
  }
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
}

// A scene file whose camera has no flash object: the photo is taken, the console says which
// object the show missed, and the camera button works again instead of staying off for good.
TEST(DessertPhotoE2E, WithoutItsFlashTheCameraSaysSoAndWorksAgain) {
  test::TempDir dir;
  const fs::path assets = dir.path() / "assets";
  fs::copy(RT_TEST_ASSETS, assets, fs::copy_options::recursive);
  const fs::path scene = assets / "scenes" / "FinalDecorationScene.json";
  std::string text = readBytes(scene);
  const std::string flash = "\"Flash\": \"PhotoFlash\",";
  const size_t at = text.find(flash);
  ASSERT_NE(at, std::string::npos);
  text.erase(at, flash.size());
  std::ofstream(scene, std::ios::trunc) << text;
  setenv("RT_ASSETS", assets.c_str(), 1);
  Script s = eatingPhase();
  s.add(click("TakePhoto"));
  s.add(wait(1.5f));
  const int after = s.add(query("PhotoBtn"));
  const int again = s.add(click("TakePhoto"));
  GameRun run(s.text(), dir.path() / "data");
  unsetenv("RT_ASSETS");
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("Sequence of \"DessertPhoto\" stopped: its dependency 1 was never set",
                       "warning"),
            2)
      << run.dump();
  EXPECT_EQ(run.reply(after)["interactable"], true) << run.dump();
  EXPECT_EQ(run.error(again), "");
  EXPECT_EQ(run.logged("Photo taken: "), 2);
}

// The card that flies to the frame starts at the photo's size on the screen, but never larger than
// the screen: on a squat tablet or a narrow phone its border stayed cut off.
class FlyingCard : public ::testing::TestWithParam<const char*> {};

TEST_P(FlyingCard, StartsWhollyOnTheScreen) {
  test::TempDir dir;
  Script s = eatingPhase();
  s.add(click("TakePhoto"));
  const int card = s.add(query("FlyingPhoto"));
  GameRun run(s.text(), dir.path(), {"--size", GetParam()});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const auto& q = run.reply(card);
  ASSERT_TRUE(shown(run, card)) << q;
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(GetParam(), "%dx%d", &w, &h), 2);
  // UI units: 10.24 across, or 18.2 high, whichever the screen's shape leaves room for.
  const float unit = std::max(10.24f / w, 18.2f / h);
  const float scale = q["lossyScale"][0], halfW = q["size"][0].get<float>() * scale / 2,
              halfH = q["size"][1].get<float>() * scale / 2;
  EXPECT_LE(std::abs(q["position"][0].get<float>()) + halfW, w * unit / 2) << q;
  EXPECT_LE(std::abs(q["position"][1].get<float>()) + halfH, h * unit / 2) << q;
}

// The card first stands still and large under the flash: its picture at that size is made before
// the tap, so the tap's frame copies it instead of scaling a larger one down, and no picture is
// asked for while it stands (one made at a size a little off would bring another).
TEST_P(FlyingCard, HasItsPictureMadeBeforeTheTap) {
  test::TempDir dir;
  auto screenshot = [&dir](const char* name) {  // waits for every picture asked for
    return R"({"cmd":"screenshot","path":")" + (dir.path() / name).string() + R"("})";
  };
  Script s = eatingPhase();
  // A breath of the camera button, whose swell asks for the pictures of its steps as it reaches them.
  s.add(wait(1.8f));
  s.add(screenshot("before.png"));
  const int before = s.add(test::stats());
  s.add(click("TakePhoto"));
  s.add(wait(0.2f));  // the card still at its first size, past the frames that make it steady
  const int standing = s.add(query("FlyingPhoto"));
  s.add(screenshot("standing.png"));
  const int after = s.add(test::stats());
  GameRun run(s.text(), dir.path(), {"--size", GetParam(), "--draw-every-frame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  ASSERT_TRUE(shown(run, standing));
  EXPECT_EQ(run.reply(after)["rasterised"], run.reply(before)["rasterised"]) << run.dump();
  // None added; some the scene stopped drawing may have gone meanwhile.
  EXPECT_LE(run.reply(after)["pictures"].get<int>(), run.reply(before)["pictures"].get<int>()) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(Screens, FlyingCard, ::testing::Values("540x960", "768x1024", "1080x2400"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           std::string name = std::string("s") + p.param;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });

// Two real photos, then a damaged one that is newer than both, and what a killed save left.
struct Album {
  test::TempDir dir;
  std::string older, newer, damaged;
  Album() {
    Script s = eatingPhase();
    s.add(click("TakePhoto"));
    s.add(wait(1.3f));
    s.add(click("TakePhoto"));
    const int listed = s.add(R"({"cmd":"photos","wait":true})");
    GameRun run(s.text(), dir.path());
    const auto files = run.reply(listed)["files"];
    if (files.size() != 2) return;
    newer = files[0];
    older = files[1];
    damaged = "dessert-29991231-235959-1.png";
    const std::string png = readBytes(dir.path() / "photos" / older);
    std::ofstream(dir.path() / "photos" / damaged, std::ios::binary) << png.substr(0, png.size() / 3);
    std::ofstream(dir.path() / "photos" / (older + ".tmp")) << "half";
  }
};

TEST(DessertPhotoE2E, TheAlbumShowsTheNewestFirstTurnsAndDeletesOnlyThroughTheParentalGate) {
  Album album;
  ASSERT_FALSE(album.older.empty());
  test::LiveGame game{album.dir.path()};
  Script s = game.next();
  test::openAccepted(s, "MainMenu");
  s.add(wait(1.6f));
  s.add(click("OpenAlbum"));
  const int damaged = s.add(query("AlbumPicture"));
  const int friendly = s.add(query("MissingPicture"));
  const int newerBtn = s.add(query("NewerBtn"));
  s.add(click("AlbumOlder"));
  const int second = s.add(query("AlbumPicture"));
  const int noFriendly = s.add(query("MissingPicture"));
  // A swipe to the left shows the older photo, to the right the newer one.
  s.add(test::press(2.5f, 0.0f));
  s.add(test::move(0.0f, 0.0f));
  s.add(test::release());
  const int third = s.add(query("AlbumPicture"));
  const int olderBtn = s.add(query("OlderBtn"));
  s.add(test::press(-2.5f, 0.0f));
  s.add(test::move(0.0f, 0.0f));
  s.add(test::release());
  const int back = s.add(query("AlbumPicture"));
  // The gate closed by the back key deletes nothing and leaves the album open.
  s.add(click("AlbumBin"));
  s.add(test::backKey());
  s.add(wait(0.2f));
  const int kept = s.add(R"({"cmd":"photos"})");
  const int stillOpen = s.add(query("AlbumBox"));
  s.add(click("AlbumBin"));
  const int answer = s.add(test::global("ParentalGate.answer"));
  ASSERT_TRUE(game.play(s));
  const GameOutput& out = game.out();
  const std::string digits = out.reply(answer).get<std::string>();
  ASSERT_EQ(digits.size(), 3u) << out.dump();
  s = game.next();
  for (char d : digits) s.add(click("GateKey", d - '0'));
  const int afterDelete = s.add(R"({"cmd":"photos"})");
  const int nowShown = s.add(query("AlbumPicture"));
  s.add(wait(0.2f));
  s.add(test::backKey());
  const int closed = s.add(query("AlbumBox"));
  const int noExit = s.add(query("ExitPopBg"));
  ASSERT_TRUE(game.play(s));
  ASSERT_EQ(game.finish(), 0) << out.dump();

  EXPECT_EQ(out.logged("left by a save that never ended"), 1) << "the leftover is cleaned at start";
  EXPECT_FALSE(fs::exists(album.dir.path() / "photos" / (album.older + ".tmp")));
  EXPECT_TRUE(out.reply(damaged)["photo"].is_null());
  EXPECT_TRUE(out.reply(friendly)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(out.logged(album.damaged + " is not a readable PNG"), 1);
  EXPECT_FALSE(out.reply(newerBtn)["activeInHierarchy"].get<bool>()) << "nothing newer than the first";
  EXPECT_EQ(out.reply(second)["photo"], album.newer);
  EXPECT_FALSE(out.reply(noFriendly)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(out.reply(third)["photo"], album.older);
  EXPECT_FALSE(out.reply(olderBtn)["activeInHierarchy"].get<bool>()) << "nothing older than the last";
  EXPECT_EQ(out.reply(back)["photo"], album.newer);
  EXPECT_EQ(out.reply(kept)["files"].size(), 3u);
  EXPECT_TRUE(out.reply(stillOpen)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(out.reply(afterDelete)["files"], (nlohmann::json{album.damaged, album.older}));
  EXPECT_EQ(out.reply(nowShown)["photo"], album.older);
  EXPECT_FALSE(out.reply(closed)["activeInHierarchy"].get<bool>()) << "the back key closes the album";
  EXPECT_FALSE(out.reply(noExit)["activeInHierarchy"].get<bool>()) << "and does not ask to leave the game";
}

TEST(DessertPhotoE2E, AHundredPhotosOpenOnTheNewestAndOnlyTheThumbnailsShownAreMade) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "photos");
  eng::Image im;
  im.width = im.height = 64;
  im.rgba.assign(64 * 64 * 4, 200);
  const std::string png = eng::encodePng(im);
  for (int i = 1; i <= 100; ++i)
    test::writeBytes(dir.path() / "photos" / ("dessert-20250101-120000-" + std::to_string(i) + ".png"), png);
  Script s = test::AcceptedMenu();
  s.add(click("OpenAlbum"));
  const int first = s.add(query("AlbumPicture"));
  s.add(click("AlbumOlder"));
  const int second = s.add(query("AlbumPicture"));
  s.add(R"({"cmd":"photos","wait":true})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.loggedExactly("Album: 100 photos"), 1);
  EXPECT_EQ(run.reply(first)["photo"], "dessert-20250101-120000-100.png") << "the counter orders a second's photos";
  EXPECT_EQ(run.reply(second)["photo"], "dessert-20250101-120000-99.png");
  std::set<std::string> thumbs;
  for (const auto& e : fs::directory_iterator(dir.path() / "photos" / "thumbs")) thumbs.insert(e.path().filename().string());
  EXPECT_EQ(thumbs, (std::set<std::string>{"dessert-20250101-120000-100.png", "dessert-20250101-120000-99.png"}));
}

TEST(DessertPhotoE2E, APhotosFileIsReportedByTheCameraAndTheAlbumAndKept) {
  test::TempDir dir;
  std::ofstream(dir.path() / "photos") << "not a folder";
  Script s = eatingPhase();
  const int take = s.add(click("TakePhoto"));
  s.add(wait(1.3f));
  const int frame = s.add(query("FramePicture"));
  s.add(test::load("MainMenu"));
  s.add(wait(1.6f));
  s.add(click("OpenAlbum"));
  const int empty = s.add(query("EmptyState"));
  const int card = s.add(query("AlbumCard"));
  const int bin = s.add(query("BinBtn"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.error(take), "");
  EXPECT_EQ(run.logged((dir.path() / "photos").string() + " is not a folder", "error"), 2) << run.dump();
  EXPECT_EQ(run.reply(frame)["photo"], "") << "the picture still lands in the frame, under no file name";
  EXPECT_TRUE(shown(run, empty));
  EXPECT_FALSE(shown(run, card));
  EXPECT_FALSE(shown(run, bin));
  EXPECT_EQ(readBytes(dir.path() / "photos"), "not a folder");
}

}  // namespace
