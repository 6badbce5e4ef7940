// The catalogue hub: construction, listener slots, catalogue look-ups and the log hand-over.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UserFolders.h"
#include "catalogue/support_catalogue.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class TEnvGuard {
 public:
  // Remembers the value the variable has now, then changes it; a null Value takes the variable out
  // of the environment. Setting one name twice keeps two records: with XDG_DOCUMENTS_DIR first
  // unset and then set to "/elsewhere", the second record says "not set".
  void Set(const char* Name, const char* Value) {
    const char* Old = getenv(Name);
    // The old value is copied before the change because the pointer getenv returns may no longer
    // be good after setenv or unsetenv.
    FSaved.emplace_back(Name, Old ? std::optional<std::string>(Old) : std::nullopt);
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  // Undoes the changes last first, so a name set more than once ends with the value of its first
  // record, the one from before the test. Going forward would leave the value from between two Set
  // calls.
  ~TEnvGuard() {
    for (auto It = FSaved.rbegin(); It != FSaved.rend(); ++It) {
      if (It->second)
        setenv(It->first.c_str(), It->second->c_str(), 1);
      else
        unsetenv(It->first.c_str());
    }
  }

 private:
  // One record per Set call, in call order; nullopt means the variable did not exist, which is
  // different from an empty value.
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

class Hub : public testing::Test {
 protected:
  // The three entries hold two hard cases: a name used twice with different profile counts, one
  // and two, so a look-up shows which entry it found, and a name and a view name that contain the
  // separators of comma text.
  void SetUp() override {
    TCatalogueFiles C = TCatalogueFiles::Basic();
    C.Files["general.xml"] = IndexXml(
        "<cat name=\"dup\" icon=\"1\" viewname=\"First\"><p href=\"iphone.xml\"/></cat>\n"
        "<cat name=\"odd name\" icon=\"2\" viewname=\"A,B\"/>\n"
        "<cat name=\"dup\" icon=\"3\" viewname=\"Second\"><p href=\"iphone.xml\"/>"
        "<p href=\"iphone.xml\"/></cat>\n");
    C.WriteTo(FDir);
  }
  TTempFolder FDir;
};

TEST_F(Hub, ConstructionReadsTheCatalogueAndSetsTheFolders) {
  TPfDataAdapter H(FDir.Path(), "/home/someone/Docs");
  EXPECT_TRUE(H.Loaded) << H.LoadErrorText;
  EXPECT_EQ(H.LoadErrorText, "");
  EXPECT_EQ(H.AppPath, FDir.Path() + "/");
  EXPECT_EQ(H.LibAVPath, "LibAV");
  EXPECT_EQ(H.OutputPath, "/home/someone/Docs/Video Converter");
  EXPECT_EQ(H.DataService->General->Catalogs.size(), 3u);
  EXPECT_EQ(H.CurrentItem, nullptr);
  EXPECT_EQ(H.CurrentProfile, nullptr);
  EXPECT_EQ(H.CatalogLines, nullptr);
  H.SetOutputPath("/tmp/out");
  EXPECT_EQ(H.OutputPath, "/tmp/out");
}

TEST_F(Hub, AFailedLoadLeavesLoadedFalseWithTheReason) {
  // Nothing is written into this folder, so the load already misses the index file; the hub is
  // built all the same and the reason stays readable in LoadErrorText.
  TTempFolder Empty;
  TPfDataAdapter H(Empty.Path(), "/d");
  EXPECT_FALSE(H.Loaded);
  EXPECT_NE(H.LoadErrorText.find("Profile/general.xml"), std::string::npos) << H.LoadErrorText;
  EXPECT_NE(H.LoadErrorText.find("cannot be opened"), std::string::npos) << H.LoadErrorText;
  // The hub still works: no catalogue lines, no profiles.
  EXPECT_TRUE(H.GetCatalogLines().empty());
  EXPECT_EQ(H.FindCatalogProfiles("dup"), nullptr);
}

TEST_F(Hub, EachSkippedFileIsOneLogLineAndTheLoadStillCounts) {
  // iphone.xml is listed three times and broken: one line for it; the codec file that takes
  // its profile along gets a line of its own
  TCatalogueFiles C = TCatalogueFiles::Basic();
  C.Files["general.xml"] = IndexXml(
      "<cat name=\"dup\" icon=\"1\" viewname=\"First\"><p href=\"iphone.xml\"/>"
      "<p href=\"iphone.xml\"/><p href=\"good.xml\"/></cat>\n"
      "<cat name=\"other\" icon=\"2\" viewname=\"Other\"><p href=\"iphone.xml\"/>"
      "<p href=\"aac.xml\"/></cat>\n");
  // Both copies are taken while iphone.xml is still sound; it is overwritten with broken text only
  // afterwards.
  C.Files["good.xml"] = C.Files.at("iphone.xml");
  C.Files["aac.xml"] = C.Files.at("iphone.xml");
  // 13 is the length of "audio/aac.xml", so the whole path is exchanged for one of a file that is
  // not there.
  C.Files["aac.xml"].replace(C.Files["aac.xml"].find("audio/aac.xml"), 13, "audio/gone.xml");
  C.Files["iphone.xml"] = "<profile>\n</oops>";
  C.WriteTo(FDir);
  TPfDataAdapter H(FDir.Path(), "/d");
  EXPECT_TRUE(H.Loaded) << H.LoadErrorText;
  EXPECT_EQ(H.LoadErrorText, "");
  // Of the three references under "dup" only good.xml loads, and both under "other" fail, one for
  // its own text and one for its codec file. The catalogue entry itself remains, so the result
  // there is an empty list and not null.
  EXPECT_EQ(H.FindCatalogProfiles("dup")->size(), 1u);
  EXPECT_EQ(H.FindCatalogProfiles("other")->size(), 0u);
  std::vector<std::string> Seen;
  // The load ran in the constructor, before there was a view, so its lines arrive during this
  // call.
  H.SetLogView([&](const std::string& Text, bool) { Seen.push_back(Text); });
  const std::string Folder = FDir.Path() + "/Profile/";
  ASSERT_EQ(Seen.size(), 2u);
  // rfind with position 0 can match at the start only, so a result of 0 means the line begins with
  // this text. The closing tag that does not match stands on the second line of iphone.xml.
  EXPECT_EQ(Seen[0].rfind(SkippedFileLogPrefix + Folder + "iphone.xml: line 2: ", 0), 0u)
      << Seen[0];
  EXPECT_EQ(Seen[1].rfind(SkippedFileLogPrefix + Folder + "audio/gone.xml: cannot be opened", 0),
            0u)
      << Seen[1];
  EXPECT_NE(Seen[1].find("skipped with it: aac.xml"), std::string::npos) << Seen[1];
  EXPECT_EQ(Seen[0].rfind("***", 0), 0u);
}

TEST_F(Hub, EachUnknownNameIsOneLogLineAndTheProfileStillLoads) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  std::string& Profile = C.Files.at("iphone.xml");
  // The 6 is the length of "<desc>", which is put back at the end of the new text, so the profile
  // gains an element and loses nothing.
  Profile.replace(Profile.find("<desc>"), 6, "<fast_strat>1</fast_strat>\n  <desc>");
  C.WriteTo(FDir);
  TPfDataAdapter H(FDir.Path(), "/d");
  ASSERT_TRUE(H.Loaded) << H.LoadErrorText;
  EXPECT_EQ(H.FindCatalogProfiles("apple")->size(), 1u);
  std::vector<std::string> Seen;
  H.SetLogView([&](const std::string& Text, bool) { Seen.push_back(Text); });
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], LoadWarningLogPrefix + FDir.Path() +
                         "/Profile/iphone.xml: line 5: unknown element <fast_strat> in <profile>");
  EXPECT_EQ(Seen[0].rfind("***", 0), 0u);
}

TEST_F(Hub, CatalogLinesAreBuiltOnceAndJoinedAsTheyStand) {
  TPfDataAdapter H(FDir.Path(), "/d");
  const TStringList& First = H.GetCatalogLines();
  EXPECT_EQ(First, (TStringList{"dup,1,First", "odd name,2,A,B", "dup,3,Second"}));
  // A blank or a comma inside a part makes the line split into more than three parts.
  EXPECT_EQ(ParseCommaText(First[1]), (TStringList{"odd", "name", "2", "A", "B"}));
  // Later calls give the same list, even when the catalogue changed in between.
  H.DataService->General->Catalogs[0].Catalog->ViewName = "Changed";
  const TStringList& Second = H.GetCatalogLines();
  EXPECT_EQ(&First, &Second);
  EXPECT_EQ(Second[0], "dup,1,First");
}

TEST_F(Hub, FindCatalogProfilesTakesTheFirstOfEqualNames) {
  TPfDataAdapter H(FDir.Path(), "/d");
  const TProfileList* Dup = H.FindCatalogProfiles("dup");
  ASSERT_NE(Dup, nullptr);
  EXPECT_EQ(Dup, &H.DataService->General->Catalogs[0].Catalog->Profiles);
  EXPECT_EQ(Dup->size(), 1u);
  const TProfileList* Odd = H.FindCatalogProfiles("odd name");
  ASSERT_NE(Odd, nullptr);
  EXPECT_TRUE(Odd->empty());
  EXPECT_EQ(H.FindCatalogProfiles("odd"), nullptr);
  EXPECT_EQ(H.FindCatalogProfiles("DUP"), nullptr);
}

// Argument is an untyped pointer so the same record serves listeners of items and of profiles;
// comparing two records compares addresses, not the objects behind them.
struct TCall {
  std::string Listener;
  const void* Argument;
  bool operator==(const TCall&) const = default;
};

TEST_F(Hub, AnnouncementsFollowTheOrderSetAndReReadTheValue) {
  TPfDataAdapter H(FDir.Path(), "/d");
  // "absent" never gets a handler here; its place in the order is passed over.
  H.ItemListeners.SetOrder({"a", "b", "c", "absent"});
  TMediaInfo A, B;
  std::vector<TCall> Calls;
  bool Redirected = false;
  // Registration order does not matter for the names the order has; "late" is not in it and
  // comes after them.
  for (const char* Name : {"late", "c", "a", "b"}) {
    // Name is captured by value because the loop variable changes for the next handler; the rest
    // is captured by reference and outlives the calls made here.
    H.AddItemListener(Name, [&, Name](TMediaInfo* Item) {
      Calls.push_back({Name, Item});
      // "b" moves the current item on once, inside the announcement.
      if (std::string(Name) == "b" && !Redirected) {
        // The flag has to be set before the nested call, which runs "b" again; set afterwards, "b"
        // would announce without end.
        Redirected = true;
        H.SetCurrentItem(&B);
      }
    });
  }
  H.SetCurrentItem(&A);
  // Eight calls in all: "a" and "b" see &A, the nested announcement runs through all four with &B,
  // and then the outer one finishes with "c" and "late".
  const std::vector<TCall> Expected = {
      {"a", &A}, {"b", &A},                             // the outer announcement so far
      {"a", &B}, {"b", &B},   {"c", &B}, {"late", &B},  // the one made by "b"
      {"c", &B}, {"late", &B}};                         // the outer one reads the new value
  EXPECT_EQ(Calls, Expected);
  EXPECT_EQ(H.CurrentItem, &B);

  Calls.clear();
  H.SetCurrentItem(nullptr);
  EXPECT_EQ(Calls, (std::vector<TCall>{
                       {"a", nullptr}, {"b", nullptr}, {"c", nullptr}, {"late", nullptr}}));
}

TEST_F(Hub, EachAnnouncementHasItsOwnListenersAndAnEmptyHandlerTakesANameOut) {
  TPfDataAdapter H(FDir.Path(), "/d");
  std::vector<TCall> Profiles, Settings;
  int ItemCalls = 0;
  H.AddItemListener("list", [&](TMediaInfo*) { ++ItemCalls; });
  H.AddProfileListener("panel", [&](TProfile* P) { Profiles.push_back({"old", P}); });
  // Putting a handler under a name replaces the one there.
  H.AddProfileListener("panel", [&](TProfile* P) { Profiles.push_back({"panel", P}); });
  H.AddProfileListener("gone", [&](TProfile* P) { Profiles.push_back({"gone", P}); });
  H.AddProfileListener("gone", nullptr);
  EXPECT_FALSE(H.ProfileListeners.Has("gone"));
  H.AddItemSettingsListener("list", [&](TMediaInfo* I) { Settings.push_back({"list", I}); });
  H.AddItemSettingsListener("pages", [&](TMediaInfo* I) { Settings.push_back({"pages", I}); });
  // The order is set after both were registered and still counts, so "pages" comes before "list".
  H.ItemSettingsListeners.SetOrder({"pages", "list"});

  TProfile* P = (*H.FindCatalogProfiles("dup"))[0].get();
  H.SetCurrentProfile(P);
  EXPECT_EQ(H.CurrentProfile, P);
  EXPECT_EQ(Profiles, (std::vector<TCall>{{"panel", P}}));
  EXPECT_TRUE(Settings.empty());

  // A settings change names its item and moves nothing: the current item stays.
  TMediaInfo Changed;
  H.ItemSettingsChanged(&Changed);
  EXPECT_EQ(Settings, (std::vector<TCall>{{"pages", &Changed}, {"list", &Changed}}));
  EXPECT_EQ(H.CurrentItem, nullptr);
  EXPECT_EQ(ItemCalls, 0);
}

TEST_F(Hub, AHandlerMayReplaceOrTakeOutListenersWhileRunning) {
  TPfDataAdapter H(FDir.Path(), "/d");
  std::vector<std::string> Log;
  H.AddItemListener("first", [&](TMediaInfo*) {
    Log.push_back("first");
    H.AddItemListener("second", [&](TMediaInfo*) { Log.push_back("new second"); });
    H.AddItemListener("third", nullptr);
    // and itself: the running handler goes on to its end
    H.AddItemListener("first", [&](TMediaInfo*) { Log.push_back("new first"); });
    Log.push_back("first still running");
  });
  H.AddItemListener("second", [&](TMediaInfo*) { Log.push_back("old second"); });
  H.AddItemListener("third", [&](TMediaInfo*) { Log.push_back("third"); });
  // The current item is null already; setting it to the same value announces it all the same.
  H.SetCurrentItem(nullptr);
  // The replaced handler is the one called at its turn; one taken out is not called.
  EXPECT_EQ(Log, (std::vector<std::string>{"first", "first still running", "new second"}));
  Log.clear();
  H.SetCurrentItem(nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"new first", "new second"}));
}

TEST_F(Hub, LogLinesWrittenBeforeTheViewAreHandedOver) {
  TPfDataAdapter H(FDir.Path(), "/d");
  std::vector<std::pair<std::string, bool>> Seen;
  H.AppendLog("lost in the replace");
  H.ReplaceLog("whole text");
  H.AppendLog("one more line");
  H.SetLogView([&](const std::string& Text, bool Replace) { Seen.emplace_back(Text, Replace); });
  // ReplaceLog drops what was kept before it, so the first line is gone, and the replace flag is
  // handed over with its text.
  EXPECT_EQ(Seen, (std::vector<std::pair<std::string, bool>>{{"whole text", true},
                                                             {"one more line", false}}));
  Seen.clear();
  H.AppendLog("***error");
  H.ReplaceLog("");
  EXPECT_EQ(Seen, (std::vector<std::pair<std::string, bool>>{{"***error", false}, {"", true}}));

  // Without a view, lines are kept again for the next one.
  Seen.clear();
  H.SetLogView(nullptr);
  H.AppendLog("while away");
  EXPECT_TRUE(Seen.empty());
  std::vector<std::pair<std::string, bool>> Next;
  H.SetLogView([&](const std::string& Text, bool Replace) { Next.emplace_back(Text, Replace); });
  EXPECT_EQ(Next, (std::vector<std::pair<std::string, bool>>{{"while away", false}}));
  EXPECT_TRUE(Seen.empty());
}

TEST(UserFolders, DocumentsFolderFollowsTheDesktopsSettings) {
  TTempFolder Config;
  TEnvGuard Env;
  // HOME is fixed because the expected folders are built from it, and XDG_DOCUMENTS_DIR is unset
  // because a value from the machine running the test would win over the file.
  Env.Set("HOME", "/home/tester");
  Env.Set("XDG_CONFIG_HOME", Config.Path().c_str());
  Env.Set("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(UserDocumentsFolder(), "/home/tester/Documents");

  Config.Write("user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(UserDocumentsFolder(), "/home/tester/Dokumente");
  Config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/papers/\"\n");
  EXPECT_EQ(UserDocumentsFolder(), "/data/papers");

  Env.Set("XDG_DOCUMENTS_DIR", "/elsewhere");
  EXPECT_EQ(UserDocumentsFolder(), "/elsewhere");

  // The hub's default output folder is below it.
  TTempFolder Work;
  TCatalogueFiles::Basic().WriteTo(Work);
  TPfDataAdapter H(Work.Path());
  EXPECT_EQ(H.OutputPath, "/elsewhere/Video Converter");
}

TEST(UserFolders, WithoutAHomeTheFolderIsBelowTheRoot) {
  TTempFolder Config;
  TEnvGuard Env;
  Env.Set("HOME", nullptr);
  // An empty configuration folder, so no user-dirs.dirs of the machine can supply a path.
  Env.Set("XDG_CONFIG_HOME", Config.Path().c_str());
  Env.Set("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(UserDocumentsFolder(), "/Documents");
}

TEST(HubWorkingFolder, DefaultsToTheWorkingFolder) {
  TTempFolder Work;
  TCatalogueFiles::Basic().WriteTo(Work);
  const std::filesystem::path Before = std::filesystem::current_path();
  std::filesystem::current_path(Work.Path());
  TPfDataAdapter H;
  // Put back before any check, as later tests share the process's working folder; the hub has read
  // its catalogue in the constructor by then.
  std::filesystem::current_path(Before);
  EXPECT_TRUE(H.Loaded) << H.LoadErrorText;
  // canonical resolves links in the temporary path, since the working folder is reported with its
  // links resolved.
  EXPECT_EQ(H.AppPath, std::filesystem::canonical(Work.Path()).string() + "/");
}

}  // namespace
