// Every file under assets/ loads as the game loads it, without one console warning or error, and
// every sprite it names exists. The folders are listed through the asset index the build made, which
// is checked against assets/ itself, so a new file is covered without touching this test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/motion/ClipLibrary.h"
#include "platform/render/ParticleLibrary.h"
#include "platform/res/AssetIndex.h"
#include "platform/res/Assets.h"
#include "support/FileBytes.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

// Sprite paths a scene or template entry names: the values of every key that mentions a sprite,
// the same rule the prefetch follows.
void spritePathsOf(const json& j, std::vector<std::string>& out) {
  if (j.is_array())
    for (const auto& e : j) spritePathsOf(e, out);
  if (!j.is_object()) return;
  for (auto& [k, v] : j.items()) {
    std::string key = k;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key.find("sprite") != std::string::npos) {
      if (v.is_string()) out.push_back(v.get<std::string>());
      if (v.is_array())
        for (const auto& s : v)
          if (s.is_string()) out.push_back(s.get<std::string>());
    }
    spritePathsOf(v, out);
  }
}

json readJson(const std::string& relativePath) {
  std::string text;
  if (!eng::Assets::read(relativePath, text)) return json();
  json doc = json::parse(text, nullptr, false);
  return doc.is_discarded() ? json() : doc;
}

void objectNamesOf(const json& j, std::vector<std::string>& out) {
  if (j.is_array())
    for (const auto& e : j) objectNamesOf(e, out);
  if (!j.is_object()) return;
  if (auto it = j.find("name"); it != j.end() && it->is_string()) out.push_back(*it);
  for (const auto& [k, v] : j.items()) objectNamesOf(v, out);
}

// A controller field may mention a sprite in its name and hold an object of the file
// ("MainCupSpriteChange": the renderer whose sprite the code changes): that is no sprite path.
std::vector<std::string> spritesInJsonFile(const std::string& relativePath) {
  const json doc = readJson(relativePath);
  std::vector<std::string> out, objects;
  spritePathsOf(doc, out);
  objectNamesOf(doc, objects);
  std::erase_if(out, [&](const std::string& s) { return std::find(objects.begin(), objects.end(), s) != objects.end(); });
  return out;
}

bool namesString(const json& j, const std::string& s) {
  if (j.is_string()) return j.get<std::string>() == s;
  if (j.is_array() || j.is_object())
    for (const auto& e : j)
      if (namesString(e, s)) return true;
  return false;
}

// The first scene that names a template: templates such as a spawned fruit look for their
// scene's controller, so they are built where the game builds them.
std::string sceneNaming(const std::string& prefab) {
  for (const std::string& scene : eng::Assets::list("scenes", ".json"))
    if (namesString(readJson("scenes/" + scene + ".json"), prefab)) return scene;
  return {};
}

// Lines the game writes by design whatever its files hold: the canvas warns whenever strokes are
// joined, and a canvas that paints smoothly joins them.
const char* const kDesignedLines[] = {
    "warning: Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping",
};

bool designed(const std::string& line) {
  return std::find(std::begin(kDesignedLines), std::end(kDesignedLines), line) != std::end(kDesignedLines);
}

struct Loaded {
  std::vector<std::string> sprites;  // the sprite paths the file names
  size_t firstLine = 0;              // the console lines from here on are the file's
};

struct Kind {
  const char* folder;
  // Loads one file of the folder by name.
  std::function<Loaded(test::TestEngine&, const std::string&)> load;
};

const Kind kKinds[] = {
    {"scenes",
     [](test::TestEngine& e, const std::string& name) {
       EXPECT_TRUE(e->scenes.loadNow(name));
       // A second of play too: a component that reads its fields badly often says so at start.
       e.seconds(1.0f);
       return Loaded{spritesInJsonFile("scenes/" + name + ".json")};
     }},
    {"prefabs",
     [](test::TestEngine& e, const std::string& name) {
       if (const std::string scene = sceneNaming(name); !scene.empty()) {
         EXPECT_TRUE(e->scenes.loadNow(scene));
         e.frames(1);
       }
       // Only what the template itself brings counts.
       const size_t first = e.lines().size();
       EXPECT_NE(e->scenes.instantiate(name), nullptr);
       e.frames(3);
       return Loaded{spritesInJsonFile("prefabs/" + name + ".json"), first};
     }},
    {"anims",
     [](test::TestEngine&, const std::string& name) {
       std::vector<std::string> sprites;
       const eng::AnimationClip* clip = eng::ClipLibrary::get(name);
       EXPECT_NE(clip, nullptr);
       if (clip)
         for (const auto& t : clip->tracks)
           for (const auto& k : t.keys)
             if (t.property == eng::AnimationClip::Property::Sprite) sprites.push_back(k.sprite);
       return Loaded{sprites};
     }},
    {"particles",
     [](test::TestEngine&, const std::string& name) {
       const eng::ParticleEffect* effect = eng::ParticleLibrary::get(name);
       EXPECT_NE(effect, nullptr);
       return Loaded{effect ? effect->sprites : std::vector<std::string>{}};
     }},
    {"sounds",
     [](test::TestEngine& e, const std::string& name) {
       const eng::AudioClip clip = e->audio.clip(name);
       e->audio.waitReady();
       EXPECT_TRUE(clip.ready());
       return Loaded{};
     }},
};

TEST(ShippedAssets, EveryFileLoadsWithoutAWarningAndEverySpriteItNamesExists) {
  for (const Kind& kind : kKinds) {
    eng::Assets::setRoot(RT_TEST_ASSETS);
    const std::vector<std::string> names = eng::Assets::list(kind.folder, ".json");
    EXPECT_FALSE(names.empty()) << kind.folder;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(kind.folder) + "/" + name + ".json");
      test::TestEngine e;
      const Loaded loaded = kind.load(e, name);
      for (size_t i = loaded.firstLine; i < e.lines().size(); ++i)
        EXPECT_TRUE(e.lines()[i].rfind("info: ", 0) == 0 || designed(e.lines()[i])) << e.lines()[i];
      for (const std::string& path : loaded.sprites)
        EXPECT_TRUE(eng::Assets::exists("sprites/" + path + ".svg")) << "sprite \"" << path << "\"";
    }
  }
}

// The game knows a folder's files only from the index: a file it left out would be missing on a phone.
TEST(ShippedAssets, TheBuiltIndexNamesEveryFileOfTheAssetFolderAndNothingElse) {
  namespace fs = std::filesystem;
  std::vector<std::string> errors;
  eng::setLogSink([&](eng::LogLevel, std::string_view text) { errors.emplace_back(text); });
  const std::string text = test::readBytes(fs::path(RT_TEST_ASSETS) / eng::AssetIndex::kFileName);
  const eng::AssetIndex index = eng::AssetIndex::parse(text, eng::AssetIndex::kFileName);
  eng::setLogSink({});
  EXPECT_EQ(errors, std::vector<std::string>{});
  const fs::path source = RT_SOURCE_ASSETS;
  std::vector<fs::path> folders = {source};
  for (const auto& entry : fs::recursive_directory_iterator(source))
    if (entry.is_directory()) folders.push_back(entry.path());
  // The languages' fonts are made by the build (cmake/StageAssets.cmake), not kept in the folder.
  std::ifstream languagesFile(source / "strings" / "languages.json");
  const json languages = json::parse(languagesFile);
  std::vector<std::string> made;
  for (const auto& l : languages["languages"])
    if (l.contains("font")) made.push_back(l["font"]);
  size_t named = 0;
  for (const fs::path& folder : folders) {
    const std::string relative = fs::relative(folder, source).generic_string();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), source).generic_string());
    for (const std::string& m : made)
      if (fs::path(m).parent_path().generic_string() == relative && std::find(files.begin(), files.end(), m) == files.end())
        files.push_back(m);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(index.files(relative == "." ? "" : relative, ""), files) << folder;
    named += files.size();
  }
  // Every line but the header names a file of some folder above.
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), named + 1);
}

}  // namespace
