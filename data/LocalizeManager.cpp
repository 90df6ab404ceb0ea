/*
 * Settles the language code and uses it to find texts and localized files. The code comes from the
 * chosen type or, for Device, from deviceLangCodeSource_, with "ja" as the fallback. The code and
 * the resolved paths are cached until setLangType changes the type.
 */
#include "data/LocalizeManager.h"

#include "platform/engine/FileUtils.h"

#include <regex>

namespace {

constexpr const char* kDefaultLangCode = "ja";

bool hasTextsFor(const std::string& code) { return code == "ja" || code == "zhtw" || code == "zhcn"; }

}  // namespace

// Device has no entry: getLangCodeFromLangType handles it before the lookup.
const std::map<LocalizeManager::LangType, std::string> LocalizeManager::LangTypeToLangCode = {
    {LangType::Ja, "ja"},
    {LangType::Zhtw, "zhtw"},
    {LangType::Zhcn, "zhcn"},
};

LocalizeManager* LocalizeManager::getInstance() {
  static LocalizeManager* instance = new LocalizeManager();
  return instance;
}

void LocalizeManager::setLangType(LangType type) {
  if (type == langType_) return;
  langType_ = type;
  langCode_.clear();
  localizedPaths_.clear();
  // Called after both caches are cleared, so paths requested during the reload resolve in the new
  // language.
  if (textureReloader_) textureReloader_();
}

// An empty langCode_ means not resolved yet. The returned reference is to the member that
// setLangType clears.
const std::string& LocalizeManager::getLangCode() {
  if (langCode_.empty()) langCode_ = getLangCodeFromLangType(langType_);
  return langCode_;
}

std::string LocalizeManager::getLangCodeFromLangType(LangType type) const {
  if (type == LangType::Device) return getDeviceLangCode();
  const auto it = LangTypeToLangCode.find(type);
  return it == LangTypeToLangCode.end() ? kDefaultLangCode : it->second;
}

std::string LocalizeManager::getDeviceLangCode() const {
  if (!deviceLangCodeSource_) return kDefaultLangCode;
  // A code without texts would blank every screen and would reach asset paths unchecked.
  std::string code = deviceLangCodeSource_();
  return hasTextsFor(code) ? code : kDefaultLangCode;
}

// An empty code selects the current language. A null list, a missing record or a record without
// text gives an empty string.
std::string LocalizeManager::getLocalizedString(const LocalizedStrings* list, const std::string& code) {
  if (!list) return {};
  const auto* record = list->LookupByKey(code.empty() ? getLangCode().c_str() : code.c_str());
  if (!record || !record->text()) return {};
  return record->text()->str();
}

std::string LocalizeManager::getLocalizedFilePath(const std::string& path) {
  const auto cached = localizedPaths_.find(path);
  if (cached != localizedPaths_.end()) return cached->second;

  // Greedy first group: the split falls at the last dot with at least one character after it.
  static const std::regex stemAndExtension("(.+)(\\..+)", std::regex::ECMAScript);
  std::string result = path;
  std::smatch match;
  // With "ja", "ui/title.png" tries "ui/title_ja.png". A path without an extension does not match
  // and is returned unchanged.
  if (std::regex_match(path, match, stemAndExtension)) {
    std::string candidate = match[1].str() + "_" + getLangCode() + match[2].str();
    if (engine::FileUtils::getInstance()->isFileExist(candidate)) result = std::move(candidate);
  }
  // Fallbacks are cached too, so a missing localized file is looked for once per language change.
  localizedPaths_.emplace(path, result);
  return result;
}
