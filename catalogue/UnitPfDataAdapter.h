#pragma once
// The catalogue hub: owns the catalogue and the folders, holds the current item and profile,
// announces their changes to the views and passes text to the operation log.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/EntyProfileAdp.h"
#include "catalogue/UnitPfDataService.h"

using TProfileChangedHandler = std::function<void(TProfile*)>;
using TItemChangedHandler = std::function<void(TMediaInfo*)>;
// The operation log's WriteLog: Replace false adds Text as a new line, true makes it the whole log.
using TLogWriter = std::function<void(const std::string& Text, bool Replace)>;

constexpr int ListenerSlotCount = 6;

// Starts the operation log's line for each catalogue file the load left out.
inline constexpr const char* SkippedFileLogPrefix = "***转换方案文件有错误, 已跳过: ";
// Starts the operation log's line for each element or attribute the load did not know.
inline constexpr const char* LoadWarningLogPrefix = "***转换方案文件有未知内容, 已忽略: ";

// Who listens in which slot; the hub tells slot 0 first and slot 5 last.
namespace ProfileSlot {
constexpr int ControlPanel = 0;
constexpr int MediaList = 1;
constexpr int QuickParams = 2;
constexpr int MainWindow = 3;
constexpr int PageBar = 5;
}  // namespace ProfileSlot
namespace ItemSlot {
constexpr int MainWindow = 0;
constexpr int PreviewPanel = 1;
constexpr int ControlPanel = 2;
constexpr int QuickParams = 3;
constexpr int PageBar = 5;
}  // namespace ItemSlot

class TPfDataAdapter {
 public:
  // WorkFolder: the base of every relative path; empty means the working folder now.
  // DocumentsFolder: the user's documents folder; empty means the XDG documents folder.
  // The whole catalogue is read here ("Profile/" + "general.xml" below AppPath). Each profile or
  // codec file left out gets one line in the operation log (SkippedFileLogPrefix + its text), and
  // so does each thing the loader did not know (LoadWarningLogPrefix + the warning's text).
  explicit TPfDataAdapter(const std::string& WorkFolder = std::string(),
                          const std::string& DocumentsFolder = std::string());
  TPfDataAdapter(const TPfDataAdapter&) = delete;
  TPfDataAdapter& operator=(const TPfDataAdapter&) = delete;

  // The index was read; profiles whose files are broken may still be left out (their files are
  // DataService->SkippedFiles()).
  bool Loaded = false;
  std::string LoadErrorText;  // why the index could not be read (empty when Loaded)
  std::string OutputPath;     // documents folder + "/Video Converter" until the user picks one
  std::unique_ptr<TPfDataService> DataService;
  std::unique_ptr<TStringList> CatalogLines;  // built on first request
  TMediaInfo* CurrentItem = nullptr;          // not owned
  TProfile* CurrentProfile = nullptr;         // not owned
  std::array<TProfileChangedHandler, ListenerSlotCount> ProfileListeners;
  std::array<TItemChangedHandler, ListenerSlotCount> ItemListeners;
  std::string AppPath;    // data folder + "/" (the working folder when none was given)
  std::string LibAVPath;  // "LibAV", relative to AppPath

  // Sets the current item (nullptr: none) and tells every item listener, slot 0 to 5.
  void SetCurrentItem(TMediaInfo* Item);
  // Sets the current profile and tells every profile listener, slot 0 to 5.
  void SetCurrentProfile(TProfile* Profile);
  // Puts Handler in slot Index (0 to 5), replacing what was there; an empty handler clears the
  // slot (a view that goes away clears its slot). An index outside 0 to 5 is ignored.
  void AddProfileListener(int Index, TProfileChangedHandler Handler);
  void AddItemListener(int Index, TItemChangedHandler Handler);

  // One line per catalogue, "Name,Icon,ViewName" as they stand; built on the first call and
  // kept, later calls return the same list.
  const TStringList& GetCatalogLines();
  // The profiles of the first catalogue named Name exactly, or nullptr.
  const TProfileList* FindCatalogProfiles(const std::string& Name) const;

  void SetOutputPath(const std::string& Text);

  // Adds Text as a new line of the operation log.
  void AppendLog(const std::string& Text);
  // Makes Text the whole content of the operation log.
  void ReplaceLog(const std::string& Text);
  // The operation log registers its writer here; what was written before it existed is handed
  // over at once, in order. An empty writer unregisters; later lines are kept again.
  void SetLogView(TLogWriter Writer);

 private:
  TLogWriter FLogWriter;
  // Log writes made while no log view is registered: (text, replace).
  std::vector<std::pair<std::string, bool>> FPendingLog;
};
