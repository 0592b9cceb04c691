#include "platform/res/Strings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr const char* kLanguagesFile = "strings/languages.json";

std::string fileOf(std::string_view code) { return "strings/" + std::string(code) + ".json"; }

// "pt_BR.UTF-8" and "PT-br" both as "pt-br": locales compare without case.
std::string normalised(std::string_view locale) {
  std::string s(locale.substr(0, locale.find_first_of(".@")));
  for (char& c : s) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string field(const json& o, const char* name) {
  const auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const std::vector<Strings::Language>& Strings::languages() {
  if (listed_) return languages_;
  listed_ = true;
  const std::string file = Assets::root() + kLanguagesFile;
  std::string bytes;
  const json doc = Assets::read(kLanguagesFile, bytes) ? json::parse(bytes, nullptr, false) : json();
  const json* list = doc.is_object() && doc.contains("languages") ? &doc["languages"] : nullptr;
  if (!list || !list->is_array()) {
    logError("Strings: " + file + " is missing or not a list of languages: English only");
  } else {
    for (size_t i = 0; i < list->size(); ++i) {
      const json& o = (*list)[i];
      Language l;
      if (o.is_object()) {
        l.code = field(o, "code");
        l.name = field(o, "name");
        l.font = field(o, "font");
        l.script = field(o, "script");
        l.rightToLeft = field(o, "direction") == "rtl";
        if (auto it = o.find("locales"); it != o.end() && it->is_array())
          for (const json& v : *it)
            if (v.is_string()) l.locales.push_back(normalised(v.get<std::string>()));
      }
      if (l.code.empty() || find(l.code)) {
        logError("Strings: " + file + ": language " + std::to_string(i) + " has no code of its own: left out");
        continue;
      }
      if (l.locales.empty()) l.locales.push_back(normalised(l.code));
      languages_.push_back(std::move(l));
    }
  }
  // English is always there, first: it is what every other language falls back to.
  auto en = std::find_if(languages_.begin(), languages_.end(), [](const Language& l) { return l.code == kSource; });
  if (en == languages_.end()) {
    languages_.insert(languages_.begin(), Language{kSource, "English", "", "", false, {kSource}});
  } else {
    std::rotate(languages_.begin(), en, en + 1);
  }
  return languages_;
}

const Strings::Language* Strings::find(std::string_view code) {
  for (const Language& l : languages())
    if (l.code == code) return &l;
  return nullptr;
}

std::string Strings::pick(const std::vector<std::string>& locales) {
  for (const std::string& raw : locales) {
    const std::string whole = normalised(raw), lang = whole.substr(0, whole.find('-'));
    for (const std::string& wanted : {whole, lang})
      for (const Language& l : languages())
        if (std::find(l.locales.begin(), l.locales.end(), wanted) != l.locales.end()) return l.code;
  }
  return kSource;
}

void Strings::use(const std::string& code) {
  if (!find(code)) {
    logWarning("Strings: the game has no language \"" + code + "\": English is shown");
    current_ = kSource;
    return;
  }
  current_ = code;
  table(code);  // read now, so that a damaged file is reported as the language starts
}

void Strings::sceneStarting() {
  if (pending_.empty()) return;
  if (pending_ != current_) logInfo("Language " + pending_);
  use(pending_);
  pending_.clear();
}

Strings::Table Strings::read(const std::string& code) {
  Table t;
  const std::string file = Assets::root() + fileOf(code);
  std::string bytes;
  if (!Assets::read(fileOf(code), bytes)) {
    logError("Strings: " + file + " is missing or unreadable: English is shown");
    return t;
  }
  const json doc = json::parse(bytes, nullptr, false);
  if (!doc.is_object()) {
    logError("Strings: " + file + " is not a JSON object of key to text: English is shown");
    return t;
  }
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      logError("Strings: " + file + ": \"" + key + "\" is not a text: English is shown for it");
      continue;
    }
    t.emplace(key, value.get<std::string>());
  }
  return t;
}

const Strings::Table& Strings::table(const std::string& code) {
  if (auto it = tables_.find(code); it != tables_.end()) return it->second;
  Table t = read(code);
  if (code != kSource) {
    // A key English lacks is one nothing shows: most likely misspelt.
    const Table& source = table(kSource);
    for (const auto& [key, value] : t)
      if (!source.count(key))
        logWarning("Strings: " + Assets::root() + fileOf(code) + ": \"" + key + "\" is no key the game uses");
  }
  return tables_.emplace(code, std::move(t)).first->second;
}

Strings::Text Strings::text(const std::string& key) {
  const Table& own = table(current_);
  if (auto it = own.find(key); it != own.end()) return {it->second, current_};
  const Table& source = table(kSource);
  auto it = source.find(key);
  if (warned_.emplace(current_, key).second) {
    if (it == source.end())
      logError("Strings: no text for \"" + key + "\" in " + Assets::root() + fileOf(kSource) + ": the key is shown");
    else if (current_ != kSource)
      logWarning("Strings: \"" + key + "\" is missing in " + current_ + " (" + Assets::root() + fileOf(current_) +
                 "): English is shown");
  }
  if (it == source.end()) return {key, kSource};
  return {it->second, kSource};
}

std::vector<std::string> Strings::keys() {
  std::vector<std::string> out;
  for (const auto& [key, value] : table(kSource)) out.push_back(key);
  return out;
}

bool Strings::has(const std::string& code, const std::string& key) { return table(code).count(key) > 0; }

}  // namespace eng
