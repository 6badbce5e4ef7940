/*
 * Picks Chinese or English texts by one process-wide choice. Paired texts are chosen directly,
 * captions are looked up in a map that AddEnglishCaption fills, and keyed words go through a
 * replaceable function. The choice and the function are atomics; the map is used under
 * CaptionsLock.
 */
#include "catalogue/TextLanguage.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Set on the UI thread before the catalogue is read; read from any thread afterwards.
std::atomic<TTextLanguage> Chosen{TTextLanguage::Chinese};

std::atomic<std::string (*)(const char*)> WordsHook{nullptr};
std::mutex CaptionsLock;
std::map<std::string, std::string>& EnglishCaptions() {
  static std::map<std::string, std::string> Captions;
  return Captions;
}

}  // namespace

void SetCatalogueLanguage(TTextLanguage Language) { Chosen = Language; }

TTextLanguage CatalogueLanguage() { return Chosen; }

// Returns one of its arguments by reference, so both must outlive the result.
const std::string& InCatalogueLanguage(const std::string& Chinese, const std::string& English) {
  return Chosen == TTextLanguage::English && !English.empty() ? English : Chinese;
}

void SetCatalogueWords(std::string (*Words)(const char* Key)) { WordsHook = Words; }

std::string CatalogueWords(const char* Key) {
  // Loaded once, so a change between the test and the call has no effect; without a function the
  // key itself is returned.
  std::string (*Words)(const char*) = WordsHook;
  return Words ? Words(Key) : std::string(Key);
}

void AddEnglishCaption(const std::string& Chinese, const std::string& English) {
  if (Chinese.empty() || English.empty()) return;
  const std::lock_guard<std::mutex> Hold(CaptionsLock);
  // emplace keeps the first English form when a caption comes again, so references already handed
  // out keep their text.
  EnglishCaptions().emplace(Chinese, English);
}

const std::string& CaptionInCatalogueLanguage(const std::string& Caption) {
  if (Chosen != TTextLanguage::English) return Caption;
  const std::lock_guard<std::mutex> Hold(CaptionsLock);
  const auto Found = EnglishCaptions().find(Caption);
  // Entries are never removed, so the reference stays good.
  return Found == EnglishCaptions().end() ? Caption : Found->second;
}
