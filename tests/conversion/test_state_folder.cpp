// The state folder's files: where they go, the atomic write (the old file or the new one, never
// a part), unreadable files kept aside, one slot per window with a killed window's slot taken
// over, the record of unfinished outputs (only recorded files, and only while they are the
// task's own, are removed), and the writer thread (the newest list lands, nothing is lost at the
// end).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TempFolder.h"
#include "conversion/ListWriter.h"
#include "conversion/StateFolder.h"
#include "conversion/UnfinishedOutputs.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

ino_t InodeOf(const std::string& Path) {
  struct stat St {};
  return stat(Path.c_str(), &St) == 0 ? St.st_ino : 0;
}

// Sets an environment variable for one test.
class TEnvSetting {
 public:
  TEnvSetting(const char* Name, const char* Value) : FName(Name) {
    if (const char* Old = std::getenv(Name)) FOld = Old;
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~TEnvSetting() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

}  // namespace

TEST(StateFolder, FollowsTheBaseDirectoryRules) {
  TEnvSetting Home("HOME", "/home/someone");
  const struct {
    const char* State;
    const char* Expected;
  } Cases[] = {
      {"/var/tmp/state", "/var/tmp/state/mevrano"},
      {nullptr, "/home/someone/.local/state/mevrano"},
      {"", "/home/someone/.local/state/mevrano"},
      // A relative value is to be ignored.
      {"state", "/home/someone/.local/state/mevrano"},
  };
  for (const auto& C : Cases) {
    TEnvSetting State("XDG_STATE_HOME", C.State);
    EXPECT_EQ(StateFolder().toStdString(), C.Expected) << (C.State ? C.State : "(unset)");
  }
}

TEST(StateFolder, AWriteReplacesTheFileWhole) {
  TTempFolder Dir;
  const std::string File = Dir / "list.json";
  Dir.Write("list.json", "old content");
  const ino_t Before = InodeOf(File);
  ASSERT_TRUE(WriteFileAtomically(Q(File), "new content"));
  EXPECT_EQ(ReadAll(File), "new content");
  // A new file renamed over the old one, not the old one written in place.
  EXPECT_NE(InodeOf(File), Before);
  // Nothing else is left beside it.
  int Entries = 0;
  for ([[maybe_unused]] const auto& E : fs::directory_iterator(Dir.Path())) ++Entries;
  EXPECT_EQ(Entries, 1);
}

TEST(StateFolder, AFailedWriteLeavesTheOldFile) {
  TTempFolder Dir;
  Dir.Write("list.json", "old content");
  // The folder cannot take the new file: the old one stays as it was.
  fs::create_directories(Dir / "list.json.d");
  QString Error;
  EXPECT_FALSE(WriteFileAtomically(Q(Dir / "missing/list.json"), "new", &Error));
  EXPECT_FALSE(Error.isEmpty());
  EXPECT_FALSE(WriteFileAtomically(Q(Dir / "list.json.d"), "new"));
  EXPECT_TRUE(fs::is_directory(Dir / "list.json.d"));
  EXPECT_EQ(ReadAll(Dir / "list.json"), "old content");
}

TEST(StateFolder, AnUnreadableFileIsKeptAsideNeverReplaced) {
  TTempFolder Dir;
  Dir.Write("list.json", "first");
  EXPECT_EQ(KeepAside(Q(Dir / "list.json")).toStdString(), Dir / "list.json.bad");
  Dir.Write("list.json", "second");
  EXPECT_EQ(KeepAside(Q(Dir / "list.json")).toStdString(), Dir / "list.json.bad.2");
  EXPECT_EQ(ReadAll(Dir / "list.json.bad"), "first");
  EXPECT_EQ(ReadAll(Dir / "list.json.bad.2"), "second");
  EXPECT_FALSE(fs::exists(Dir / "list.json"));
}

TEST(SessionSlot, EachWindowGetsASlotOfItsOwn) {
  TTempFolder Dir;
  const QString Folder = Q(Dir / "state/mevrano");
  auto First = std::make_unique<TSessionSlot>(Folder);
  TSessionSlot Second(Folder);
  ASSERT_TRUE(First->Taken() && Second.Taken());
  EXPECT_EQ(First->Number(), 1);
  EXPECT_EQ(Second.Number(), 2);
  EXPECT_EQ(First->ListFile(), Folder + "/list.json");
  EXPECT_EQ(Second.ListFile(), Folder + "/list-2.json");
  EXPECT_NE(First->OutputsFile(), Second.OutputsFile());
  // The first window ended: the next start takes its slot (and its list).
  First.reset();
  TSessionSlot Third(Folder);
  EXPECT_EQ(Third.Number(), 1);
}

TEST(SessionSlot, AKilledWindowsSlotIsTakenOver) {
  TTempFolder Dir;
  const QString Folder = Q(Dir / "state");
  fs::create_directories(Dir / "state");
  // A process that takes slot 1 and dies without letting go of it.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    QLockFile Lock(Folder + "/slot-1.lock");
    _exit(Lock.tryLock(0) ? 0 : 1);  // no unlock: the lock file stays
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  ASSERT_TRUE(fs::exists(Dir / "state/slot-1.lock"));
  TSessionSlot Slot(Folder);
  EXPECT_EQ(Slot.Number(), 1);
}

TEST(UnfinishedOutputs, OnlyRecordedFilesThatAreStillTheTasksAreRemoved) {
  TTempFolder Dir;
  const QString Record = Q(Dir / "outputs.json");
  for (const char* Name :
       {"a_(new)_ABCD.mp4", "b_(new)_EFGH.mp4", "c_(new)_IJKL.mp4", "a_(new)_ABCE.mp4"})
    Dir.Write(Name, "data");
  {
    TUnfinishedOutputs Outputs(Record);
    ASSERT_TRUE(Outputs.Add(Dir / "a_(new)_ABCD.mp4"));  // cut off
    ASSERT_TRUE(Outputs.Add(Dir / "b_(new)_EFGH.mp4"));  // replaced by the user afterwards
    ASSERT_TRUE(Outputs.Add(Dir / "c_(new)_IJKL.mp4"));  // settled
    ASSERT_TRUE(Outputs.Add(Dir / "gone.mp4"));          // no longer there
    ASSERT_TRUE(Outputs.Remove(Dir / "c_(new)_IJKL.mp4"));
    EXPECT_EQ(Outputs.Files().size(), 3u);
    // The program is killed here: the record stays as written.
  }
  // Another file takes b's name (made before b goes, so it cannot get b's inode).
  Dir.Write("b.new", "the user's own");
  fs::rename(Dir / "b.new", Dir / "b_(new)_EFGH.mp4");

  std::vector<std::string> Removed;
  TUnfinishedOutputs AtStart(Record);
  AtStart.Sweep([&](const std::string& F) { Removed.push_back(F); },
                [](const QString&) { ADD_FAILURE() << "the record was readable"; });
  EXPECT_EQ(Removed, std::vector<std::string>{Dir / "a_(new)_ABCD.mp4"});
  EXPECT_FALSE(fs::exists(Dir / "a_(new)_ABCD.mp4"));
  EXPECT_EQ(ReadAll(Dir / "b_(new)_EFGH.mp4"), "the user's own");
  EXPECT_TRUE(fs::exists(Dir / "c_(new)_IJKL.mp4"));
  EXPECT_TRUE(fs::exists(Dir / "a_(new)_ABCE.mp4"));  // never recorded: a similar name only
  // The record is empty now: a second start removes nothing.
  Removed.clear();
  TUnfinishedOutputs(Record).Sweep([&](const std::string& F) { Removed.push_back(F); }, {});
  EXPECT_TRUE(Removed.empty());
}

TEST(UnfinishedOutputs, AnUnreadableRecordIsKeptAsideAndNothingRemoved) {
  TTempFolder Dir;
  Dir.Write("outputs.json", "{\"format\": \"mevrano-outputs\", \"writing\": [{\"file\": \"");
  Dir.Write("x.mp4", "data");
  QString KeptAs;
  TUnfinishedOutputs(Q(Dir / "outputs.json"))
      .Sweep([](const std::string& F) { ADD_FAILURE() << "removed " << F; },
             [&](const QString& Aside) { KeptAs = Aside; });
  EXPECT_EQ(KeptAs.toStdString(), Dir / "outputs.json.bad");
  EXPECT_TRUE(fs::exists(Dir / "outputs.json.bad"));
  EXPECT_TRUE(fs::exists(Dir / "x.mp4"));
}

TEST(ListWriter, TheNewestListLandsAndNothingIsLostAtTheEnd) {
  TTempFolder Dir;
  const std::string File = Dir / "list.json";
  auto ListOf = [](int Rows) {
    TSavedList L;
    for (int I = 0; I < Rows; ++I) L.Items.push_back(TSavedItem{"/v/" + std::to_string(I)});
    return L;
  };
  auto RowsOnDisk = [&] {
    TSavedList L;
    EXPECT_EQ(SavedListFromJson(QByteArray::fromStdString(ReadAll(File)), L),
              TSavedListError::None);
    return L.Items.size();
  };
  {
    TListWriter Writer(Q(File));
    for (int Rows = 1; Rows <= 50; ++Rows) Writer.Post(std::make_shared<TSavedList>(ListOf(Rows)));
    // Whatever of the posted ones was written, the last write is this one.
    TSavedList Last = ListOf(3);
    Last.Closed = true;
    ASSERT_TRUE(Writer.WriteNow(Last));
    EXPECT_EQ(RowsOnDisk(), 3u);
    Writer.Post(std::make_shared<TSavedList>(ListOf(7)));
  }  // the writer ends: what still waited is written first
  EXPECT_EQ(RowsOnDisk(), 7u);
}
