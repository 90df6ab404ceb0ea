#pragma once
// The language setting, text picking per language and localised asset paths.

#include "common_generated.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

class LocalizeManager {
 public:
  // Stored in the saved game as a signed 32-bit number; values beyond Zhcn read as Japanese.
  enum class LangType : int32_t { Device = 0, Ja = 1, Zhtw = 2, Zhcn = 3 };

  // A text field of any data table: one record per language, keyed by code.
  using LocalizedStrings = flatbuffers::Vector<flatbuffers::Offset<GameData::Common::LocalizedString>>;

  // 1 "ja", 2 "zhtw", 3 "zhcn"; a type it lacks maps to "ja".
  static const std::map<LangType, std::string> LangTypeToLangCode;

  // The one manager, created on first use with type Device.
  static LocalizeManager* getInstance();

  // Nothing when `type` is the current type; otherwise stores it, drops the cached code and paths and
  // calls the texture reloader once.
  void setLangType(LangType type);
  LangType getLangType() const { return langType_; }

  // The code of the current type, computed once per type change.
  const std::string& getLangCode();
  std::string getLangCodeFromLangType(LangType type) const;
  // The host's language code; "ja" without a host, and for any code the data hold no texts for.
  std::string getDeviceLangCode() const;

  // The text of language `code` ("" = the current language) in `list`; "" when the list is none or
  // lacks that language. Never another language's text.
  std::string getLocalizedString(const LocalizedStrings* list, const std::string& code);

  // stem + "_" + code + extension when that asset exists, else `path`; cached per path until the type
  // changes.
  std::string getLocalizedFilePath(const std::string& path);

  // Seams to the layers above. The source asks the host for its language code ("" when it cannot);
  // the reloader reloads the permanently held localised pictures. Empty functions: no host, nothing
  // to reload.
  void setDeviceLangCodeSource(std::function<std::string()> source) { deviceLangCodeSource_ = std::move(source); }
  void setTextureReloader(std::function<void()> reloader) { textureReloader_ = std::move(reloader); }

 private:
  LocalizeManager() = default;

  LangType langType_ = LangType::Device;
  std::string langCode_;
  std::unordered_map<std::string, std::string> localizedPaths_;
  std::function<std::string()> deviceLangCodeSource_;
  std::function<void()> textureReloader_;
};
