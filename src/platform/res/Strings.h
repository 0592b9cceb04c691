#pragma once
// The string table: every text the player or a parent reads, by key, in the language chosen
// (strings/<code>.json, a flat object of key to text). English (strings/en.json) is the source:
// a key another language lacks shows in English, with one console warning. The languages the game
// has, and the font, script and direction each is drawn with, are listed in strings/languages.json.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Strings {
 public:
  static constexpr const char* kSource = "en";

  struct Language {
    std::string code;     // "pt-BR": the file strings/<code>.json and the --lang value
    std::string name;     // in the language itself
    std::string font;     // asset path; empty: the game's own font
    std::string script;   // ISO 15924 ("Arab") for shaping; empty: found from the text
    bool rightToLeft = false;
    std::vector<std::string> locales;  // the device locales it serves ("pt", "pt-BR")
  };
  struct Text {
    std::string text;
    std::string language;  // the language the text is in: English when it fell back
  };

  /// The languages the game has, English first; read once.
  const std::vector<Language>& languages();
  /// The language `code` names, or null when the game does not have it.
  const Language* find(std::string_view code);
  /// The first of the device's preferred locales ("pt-BR", "de", as SDL gives them, '_' or '-')
  /// that the game has, by the whole locale and then by its language alone; English when none.
  std::string pick(const std::vector<std::string>& locales);

  /// The language texts are in now.
  const std::string& language() const { return current_; }
  /// Texts are in `code` from now on (English, with a warning, when the game does not have it).
  void use(const std::string& code);
  /// `code` becomes the language at the next scene start (a change of the device's language).
  void request(const std::string& code) { pending_ = code; }
  /// A scene starts: a requested language takes effect.
  void sceneStarting();

  /// The text of `key` in the current language; English with one warning per key and language
  /// when the language lacks it; the key itself, with one error, when English lacks it too.
  Text text(const std::string& key);
  /// Every key English has, sorted.
  std::vector<std::string> keys();
  /// Whether `code`'s own file holds `key` (no fallback).
  bool has(const std::string& code, const std::string& key);

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  const Table& table(const std::string& code);
  Table read(const std::string& code);

  bool listed_ = false;
  std::vector<Language> languages_;
  std::map<std::string, Table, std::less<>> tables_;
  std::set<std::pair<std::string, std::string>> warned_;  // (language, key)
  std::string current_ = kSource;
  std::string pending_;
};

}  // namespace eng
