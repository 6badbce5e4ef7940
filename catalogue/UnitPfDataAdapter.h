#pragma once
// The catalogue hub: owns the catalogue and the folders, holds the current item and profile,
// announces their changes to the views and passes text to the operation log.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/EntyProfileAdp.h"
#include "catalogue/HubListeners.h"
#include "catalogue/TextLanguage.h"
#include "catalogue/UnitPfDataService.h"

using TProfileChangedHandler = std::function<void(TProfile*)>;
using TItemChangedHandler = std::function<void(TMediaInfo*)>;
// Told that a view changed the settings of Item (normally the current item).
using TItemSettingsChangedHandler = std::function<void(TMediaInfo* Item)>;
// The operation log's WriteLog: Replace false adds Text as a new line, true makes it the whole log.
using TLogWriter = std::function<void(const std::string& Text, bool Replace)>;

// Starts the operation log's line for each catalogue file the load left out.
inline constexpr const char* SkippedFileLogPrefix =
    QT_TRANSLATE_NOOP("Catalogue", "***转换方案文件有错误, 已跳过: ");
// Starts the operation log's line for each element or attribute the load did not know.
inline constexpr const char* LoadWarningLogPrefix =
    QT_TRANSLATE_NOOP("Catalogue", "***转换方案文件有未知内容, 已忽略: ");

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
  // Each view registers under its own name; the application sets each list's order.
  THubListeners<TProfileChangedHandler> ProfileListeners;
  THubListeners<TItemChangedHandler> ItemListeners;
  THubListeners<TItemSettingsChangedHandler> ItemSettingsListeners;
  std::string AppPath;    // data folder + "/" (the working folder when none was given)
  std::string LibAVPath;  // "LibAV", relative to AppPath

  // Sets the current item (nullptr: none) and tells every item listener, in their order; each
  // is given the current item as it is when its turn comes.
  void SetCurrentItem(TMediaInfo* Item);
  // Sets the current profile and tells every profile listener, the same way.
  void SetCurrentProfile(TProfile* Profile);
  // A view changed Item's settings: every item-settings listener is told, in their order, so
  // the views that show them follow (the views never call each other).
  void ItemSettingsChanged(TMediaInfo* Item);
  // Puts Handler under the listener's Name (THubListeners::Set).
  void AddProfileListener(const std::string& Name, TProfileChangedHandler Handler);
  void AddItemListener(const std::string& Name, TItemChangedHandler Handler);
  void AddItemSettingsListener(const std::string& Name, TItemSettingsChangedHandler Handler);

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
