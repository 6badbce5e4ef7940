#include "catalogue/UnitPfDataAdapter.h"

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
    AppendLog(SkippedFileLogPrefix + File.Text());
  for (const TLoadWarning& Warning : DataService->Warnings())
    AppendLog(LoadWarningLogPrefix + Warning.Text());
}

void TPfDataAdapter::SetCurrentItem(TMediaInfo* Item) {
  CurrentItem = Item;
  for (int I = 0; I < ListenerSlotCount; ++I) {
    // A copy: a handler may put another handler in its own slot while it runs.
    TItemChangedHandler Handler = ItemListeners[I];
    // The current value is read again for every slot: an earlier handler may have changed it.
    if (Handler) Handler(CurrentItem);
  }
}

void TPfDataAdapter::SetCurrentProfile(TProfile* Profile) {
  CurrentProfile = Profile;
  for (int I = 0; I < ListenerSlotCount; ++I) {
    TProfileChangedHandler Handler = ProfileListeners[I];
    if (Handler) Handler(CurrentProfile);
  }
}

void TPfDataAdapter::AddProfileListener(int Index, TProfileChangedHandler Handler) {
  if (Index < 0 || Index >= ListenerSlotCount) return;
  ProfileListeners[Index] = std::move(Handler);
}

void TPfDataAdapter::AddItemListener(int Index, TItemChangedHandler Handler) {
  if (Index < 0 || Index >= ListenerSlotCount) return;
  ItemListeners[Index] = std::move(Handler);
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
  FPendingLog.emplace_back(Text, true);
}

void TPfDataAdapter::SetLogView(TLogWriter Writer) {
  FLogWriter = std::move(Writer);
  if (!FLogWriter) return;
  std::vector<std::pair<std::string, bool>> Pending;
  Pending.swap(FPendingLog);
  for (const auto& [Text, Replace] : Pending) FLogWriter(Text, Replace);
}
