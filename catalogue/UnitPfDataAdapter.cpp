/*
 * Loads the catalogue once, during construction, and then passes changes between views that
 * register handlers by name. A setter stores the new pointer before announcing it, so handlers
 * that read the hub see the new state. Log text goes straight to the registered writer or, while
 * there is none, into a queue that SetLogView replays; this is how the load's own messages reach a
 * view created later.
 */
#include "catalogue/UnitPfDataAdapter.h"

#include "catalogue/TextLanguage.h"
#include "catalogue/UserFolders.h"

TPfDataAdapter::TPfDataAdapter(const std::string& WorkFolder, const std::string& DocumentsFolder) {
  DataService = std::make_unique<TPfDataService>(WorkFolder);
  AppPath = DataService->AppPath;
  LibAVPath = "LibAV";
  OutputPath =
      (DocumentsFolder.empty() ? UserDocumentsFolder() : DocumentsFolder) + "/Video Converter";
  Loaded = DataService->LoadCatalogue("Profile/", "general.xml");
  if (!Loaded) LoadErrorText = DataService->LastErrorText();
  // The log view comes later; the lines wait for it.
  for (const TSkippedFile& File : DataService->SkippedFiles())
    AppendLog(CatalogueWords(SkippedFileLogPrefix) + File.Text());
  // Both loops also run after a failed load, because files and warnings noted before the index
  // fault stay recorded in the service.
  for (const TLoadWarning& Warning : DataService->Warnings())
    AppendLog(CatalogueWords(LoadWarningLogPrefix) + Warning.Text());
}

void TPfDataAdapter::SetCurrentItem(TMediaInfo* Item) {
  CurrentItem = Item;
  // The current value is read again for every listener: an earlier one may have changed it.
  ItemListeners.Announce([this](const TItemChangedHandler& Handler) { Handler(CurrentItem); });
}

void TPfDataAdapter::SetCurrentProfile(TProfile* Profile) {
  CurrentProfile = Profile;
  ProfileListeners.Announce(
      [this](const TProfileChangedHandler& Handler) { Handler(CurrentProfile); });
}

void TPfDataAdapter::ItemSettingsChanged(TMediaInfo* Item) {
  // Item is captured by value, so a handler that changes CurrentItem does not alter what later
  // handlers receive.
  ItemSettingsListeners.Announce(
      [Item](const TItemSettingsChangedHandler& Handler) { Handler(Item); });
}

void TPfDataAdapter::AddProfileListener(const std::string& Name, TProfileChangedHandler Handler) {
  ProfileListeners.Set(Name, std::move(Handler));
}

void TPfDataAdapter::AddItemListener(const std::string& Name, TItemChangedHandler Handler) {
  ItemListeners.Set(Name, std::move(Handler));
}

void TPfDataAdapter::AddItemSettingsListener(const std::string& Name,
                                             TItemSettingsChangedHandler Handler) {
  ItemSettingsListeners.Set(Name, std::move(Handler));
}

const TStringList& TPfDataAdapter::GetCatalogLines() {
  if (!CatalogLines) {
    CatalogLines = std::make_unique<TStringList>();
    for (const TCatalogLine& Line : DataService->General->Catalogs) {
      const TProfileAdp& C = *Line.Catalog;
      CatalogLines->push_back(C.Name + "," + C.Icon + "," + C.ViewName);
    }
  }
  return *CatalogLines;
}

const TProfileList* TPfDataAdapter::FindCatalogProfiles(const std::string& Name) const {
  const TProfileAdp* Catalog = DataService->General->FindCatalog(Name);
  // The list belongs to the catalogue entry inside DataService, so the caller must not delete it.
  return Catalog ? &Catalog->Profiles : nullptr;
}

void TPfDataAdapter::SetOutputPath(const std::string& Text) { OutputPath = Text; }

void TPfDataAdapter::AppendLog(const std::string& Text) {
  if (FLogWriter) {
    FLogWriter(Text, false);
    return;
  }
  FPendingLog.emplace_back(Text, false);
}

void TPfDataAdapter::ReplaceLog(const std::string& Text) {
  if (FLogWriter) {
    FLogWriter(Text, true);
    return;
  }
  // Everything kept so far would be replaced anyway.
  FPendingLog.clear();
  // The true flag is kept for the replay: append a, replace with b, append c leaves (b, true), (c,
  // false), so a is never written.
  FPendingLog.emplace_back(Text, true);
}

void TPfDataAdapter::SetLogView(TLogWriter Writer) {
  FLogWriter = std::move(Writer);
  if (!FLogWriter) return;
  std::vector<std::pair<std::string, bool>> Pending;
  // The queue is emptied before the replay, and the writer is already set, so a line logged from
  // inside the writer goes directly to it and cannot change the list being walked.
  Pending.swap(FPendingLog);
  for (const auto& [Text, Replace] : Pending) FLogWriter(Text, Replace);
}
