// Every text the game can show, in every language it has: found in that language's own file,
// drawn with a glyph for each character in the font the language uses, and fitting its label's box
// (English at its full size, so that it looks exactly as designed), at a phone's and a tablet's scale.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/render/TextFonts.h"
#include "platform/res/Assets.h"
#include "platform/res/Strings.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

// A label as a scene or template file sets it up, with the keys its text may come from.
struct LabelSpec {
  std::string where;
  std::vector<std::string> keys;  // empty entries: the gate's question, made from number words
  float size = 0.5f, wrap = 0.0f, outline = 0.0f;
  float boxW = 0.0f, boxH = 0.0f;
};

void labelsOf(const json& j, const std::string& file, std::vector<LabelSpec>& out) {
  if (j.is_array())
    for (const auto& e : j) labelsOf(e, file, out);
  if (!j.is_object()) return;
  if (j.value("type", "") == "Label") {
    LabelSpec l;
    l.where = file;
    l.size = j.value("size", 0.5f);
    l.wrap = j.value("wrap", 0.0f);
    l.outline = j.value("outline", 0.0f);
    if (j.contains("box")) l.boxW = j["box"][0], l.boxH = j["box"][1];
    if (l.boxW <= 0) l.boxW = l.wrap;
    if (j.contains("key")) l.keys.push_back(j["key"]);
    out.push_back(l);
  }
  for (auto& [k, v] : j.items()) labelsOf(v, file, out);
}

std::vector<LabelSpec> shippedLabels() {
  std::vector<LabelSpec> out;
  for (const std::string folder : {"scenes/", "prefabs/"})
    for (const std::string& name : eng::Assets::list(folder, ".json")) {
      std::string bytes;
      eng::Assets::read(folder + name + ".json", bytes);
      const json doc = json::parse(bytes, nullptr, false);
      std::vector<LabelSpec> found;
      labelsOf(doc, folder + name, found);
      for (LabelSpec& l : found) {
        // Texts the code sets: the end popup's two titles on its band, the gate's question.
        if (name.find("MiniGame") != std::string::npos && !l.keys.empty() && l.keys[0].rfind("popup.", 0) == 0)
          l.keys = {l.keys[0], "popup.wellDone", "popup.tryAgain"};
        if (l.keys.empty() && name == "ParentalGate" && l.boxW > 0) l.keys = {""};
        if (!l.keys.empty()) out.push_back(l);
      }
    }
  return out;
}

// The gate's question at its longest in `strings`' language: its three longest number words.
std::string longestQuestion(eng::Strings& strings) {
  std::vector<std::string> words;
  for (int d = 0; d < 10; ++d) words.push_back(strings.text("gate.number." + std::to_string(d)).text);
  std::sort(words.begin(), words.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
  const std::string sep = strings.text("gate.separator").text;
  return words[0] + sep + words[1] + sep + words[2];
}

class StringTable : public ::testing::Test {
 protected:
  test::TestEngine e;
  eng::TextFonts fonts;
};

TEST_F(StringTable, EveryTextIsThereHasItsGlyphsAndFitsItsBoxInEveryLanguage) {
  eng::Strings& strings = e->strings;
  const std::vector<LabelSpec> labels = shippedLabels();
  ASSERT_GT(labels.size(), 20u);
  ASSERT_GE(strings.languages().size(), 14u);
  for (const eng::Strings::Language& language : strings.languages()) {
    strings.use(language.code);
    for (const std::string& key : strings.keys())
      EXPECT_TRUE(strings.has(language.code, key)) << language.code << " lacks " << key;
    for (const LabelSpec& l : labels)
      for (const std::string& key : l.keys) {
        const std::string text = key.empty() ? longestQuestion(strings) : strings.text(key).text;
        const std::string what = language.code + " " + l.where + " " + (key.empty() ? "gate question" : key) + ": " + text;
        uint32_t missing = 0;
        EXPECT_TRUE(fonts.covers(text, &language, &missing)) << what << ": no glyph for U+" << std::hex << missing;
        for (const float ppu : {540.0f / 10.24f, 100.0f}) {
          eng::TextFonts::Style st;
          st.px = static_cast<int>(std::lround(l.size * ppu));
          st.wrapPx = static_cast<int>(std::lround(l.wrap * ppu));
          st.outlinePx = static_cast<int>(std::lround(l.outline * ppu));
          st.boxW = static_cast<int>(std::lround(l.boxW * ppu));
          st.boxH = static_cast<int>(std::lround(l.boxH * ppu));
          float scale = 0.0f;
          const eng::Vec2 drawn = fonts.measure(text, &language, st, &scale);
          EXPECT_LE(drawn.x, st.boxW + 1) << what << " at " << ppu << " px a unit";
          EXPECT_LE(drawn.y, st.boxH + 1) << what << " at " << ppu << " px a unit";
          if (language.code == eng::Strings::kSource) {
            EXPECT_EQ(scale, 1.0f) << what << ": English shrunk";
          }
        }
      }
  }
  EXPECT_FALSE(e.logged("warning:")) << "no text fell back to English";
  EXPECT_FALSE(e.logged("error:"));
}

TEST_F(StringTable, EveryKeyIsUsedByAScreen) {
  std::set<std::string> used = {"popup.wellDone", "popup.tryAgain", "gate.separator"};
  for (int d = 0; d < 10; ++d) used.insert("gate.number." + std::to_string(d));
  for (const LabelSpec& l : shippedLabels())
    for (const std::string& k : l.keys) used.insert(k);
  for (const std::string& key : e->strings.keys()) EXPECT_TRUE(used.count(key)) << key << " is shown nowhere";
}

}  // namespace
