#include "platform/app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> args, eng::Options& o, std::string& error) {
  args.insert(args.begin(), "rolled-treats");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return eng::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(Options, EveryMalformedCommandLineIsRefusedNamingItsOption) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--seed", " 5"}, "--seed"},
      {{"--seed", "5 "}, "--seed"},
      {{"--seed", "5x"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"--size", "540x960junk"}, "--size"},
      {{"--size", "540x960x3"}, "--size"},
      {{"--size", "540x"}, "--size"},
      {{"--size", "x960"}, "--size"},
      {{"--size", "540"}, "--size"},
      {{"--size", "-540x960"}, "--size"},
      {{"--size", "+540x960"}, "--size"},
      {{"--size", " 540x960"}, "--size"},
      {{"--size", "540x 960"}, "--size"},
      {{"--size", "540*960"}, "--size"},
      {{"--size", "63x960"}, "--size"},
      {{"--size", "540x8193"}, "--size"},
      {{"--size", "99999999999x960"}, "--size"},
      {{"--size"}, "--size"},
      {{"--safe-area", "120,0,0"}, "--safe-area"},
      {{"--safe-area", "120,0,0,0,0"}, "--safe-area"},
      {{"--safe-area", "120,0,0,"}, "--safe-area"},
      {{"--safe-area", "120,-1,0,0"}, "--safe-area"},
      {{"--safe-area", "120 0 0 0"}, "--safe-area"},
      {{"--safe-area", "8193,0,0,0"}, "--safe-area"},
      {{"--safe-area"}, "--safe-area"},
      {{"--network", "Online"}, "--network"},
      {{"--network"}, "--network"},
      {{"--scene", ""}, "--scene"},
      {{"--scene"}, "--scene"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--headless", "--script", ""}, "--script"},
      {{"--headless"}, "--headless"},
      {{"--script", "run.jsonl"}, "--script"},
      {{"--headless", "--script", folder}, "--script"},
      {{"--autoplay", "--desserts", "0"}, "--desserts"},
      {{"--autoplay", "--desserts", "2x"}, "--desserts"},
      {{"--autoplay", "--first-fruit", "6"}, "--first-fruit"},
      {{"--desserts", "3"}, "--autoplay"},
      {{"--first-fruit", "1"}, "--autoplay"},
      {{"--first-fruit", "0"}, "--autoplay"},
      {{"--first-fruit"}, "--first-fruit"},
      {{"--autoplay", "--first-fruit", "-1"}, "--first-fruit"},
      {{"--slow-raster", "10001"}, "--slow-raster"},
      {{"--slow-synth", "1.5"}, "--slow-synth"},
      {{"--lang"}, "--lang"},
      {{"--help", "--seed"}, "--seed"},
      {{"--h"}, "--h"},
      {{"--autoplay", "--autoplay-style", "toddler"}, "--autoplay-style"},
      {{"--autoplay", "--autoplay-style"}, "--autoplay-style"},
      {{"--autoplay-style", "child"}, "--autoplay"},
      {{"--record"}, "--record"},
      {{"--replay", ""}, "--replay"},
      {{"--replay", "run.jsonl", "--headless", "--script", "-"}, "--replay"},
      {{"--replay", "run.jsonl", "--record", "again.jsonl"}, "--replay"},
      {{"--replay", "run.jsonl", "--autoplay"}, "--replay"},
      {{"--sizes", "540x960"}, "--sizes"},
      {{"-x"}, "-x"},
  };
  for (const auto& [args, option] : bad) {
    std::string line;
    for (const auto& a : args) line += " [" + a + "]";
    eng::Options o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error)) << line;
    EXPECT_NE(error.find(option), std::string::npos) << line << ": " << error;
  }
}

TEST(Options, WellFormedValuesAreTakenWhole) {
  eng::Options o;
  std::string error;
  ASSERT_TRUE(parse({"--seed", "18446744073709551615", "--size", "64X8192", "--headless", "--script", "-"}, o, error))
      << error;
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.width, 64);
  EXPECT_EQ(o.height, 8192);
  ASSERT_TRUE(parse({"--seed", "0", "--size", "0540x960"}, o, error)) << error;
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.width, 540);
  ASSERT_TRUE(parse({"--headless", "--autoplay", "--desserts", "6", "--first-fruit", "5"}, o, error)) << error;
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.desserts, 6);
  EXPECT_EQ(o.firstFruit, 5);
  ASSERT_TRUE(parse({"--safe-area", "120,8,0,8192"}, o, error)) << error;
  EXPECT_EQ(o.safeArea[0], 120);
  EXPECT_EQ(o.safeArea[1], 8);
  EXPECT_EQ(o.safeArea[2], 0);
  EXPECT_EQ(o.safeArea[3], 8192);
  EXPECT_EQ(o.autoplayStyle, eng::AutoplayStyle::Aiming);
  ASSERT_TRUE(parse({"--headless", "--script", "-", "--autoplay-style", "child"}, o, error)) << error;
  EXPECT_EQ(o.autoplayStyle, eng::AutoplayStyle::Child);
  eng::Options help;
  EXPECT_TRUE(parse({"--headless", "--help"}, help, error)) << error;
  EXPECT_TRUE(help.help);
  eng::Options shortHelp;
  EXPECT_TRUE(parse({"-h"}, shortHelp, error)) << error;
  EXPECT_TRUE(shortHelp.help);
  eng::Options texts;
  ASSERT_TRUE(parse({"--network", "offline", "--lang", "pt-BR", "--scene", "MixingScene", "--data-dir", "d",
                     "--record", "r.jsonl", "--software", "--draw-changes", "--slow-raster", "10000"},
                    texts, error))
      << error;
  EXPECT_EQ(texts.network, "offline");
  EXPECT_EQ(texts.language, "pt-BR");
  EXPECT_EQ(texts.scene, "MixingScene");
  EXPECT_EQ(texts.dataDir, "d");
  EXPECT_EQ(texts.record, "r.jsonl");
  EXPECT_TRUE(texts.software);
  EXPECT_TRUE(texts.drawChanges);
  EXPECT_EQ(texts.slowRasterMs, 10000);
}

}  // namespace
