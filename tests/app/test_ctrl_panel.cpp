// The control panel: the output folder rules (created when only its last level is missing, the
// field keeps only existing folders), the operation log's append and replace, and the profile
// name field's texts.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>

#include "AppFixture.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitOutputFolder.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

// A refusal must leave nothing behind: with "missing" absent, neither it nor the folder below it
// may appear. A regular file of that name and an empty path are refused too.
TEST(OutputFolder, CreatesOnlyTheLastMissingLevel) {
  TTempFolder T;
  EXPECT_TRUE(EnsureOutputFolder(T.File("Video Converter")));
  EXPECT_TRUE(fs::is_directory(T.File("Video Converter")));
  EXPECT_TRUE(EnsureOutputFolder(T.File("Video Converter")));  // already there
  EXPECT_TRUE(EnsureOutputFolder(T.File("trailing/")));
  EXPECT_FALSE(EnsureOutputFolder(T.File("missing/Video Converter")));
  EXPECT_FALSE(fs::exists(T.File("missing")));
  T.Write("file", "x");
  EXPECT_FALSE(EnsureOutputFolder(T.File("file")));
  EXPECT_FALSE(EnsureOutputFolder(""));
}

// A refused text is answered with Current, an accepted one with itself. "/h" is like a path still
// being typed, and the case relies on the machine having no such folder.
TEST(OutputFolder, FieldKeepsOnlyExistingFolders) {
  TTempFolder T;
  T.Write("a file", "x");
  const std::string Current = T.Path();
  const struct {
    std::string Text;
    bool Accepted;
  } Cases[] = {
      {T.Path(), true},          {"/", true}, {T.File("nothing"), false},
      {T.File("a file"), false}, {"", false}, {"/h", false},
  };
  for (const auto& C : Cases) {
    const TOutputFolderDecision D = CheckOutputFolder(C.Text, Current);
    EXPECT_EQ(D.Accepted, C.Accepted) << C.Text;
    EXPECT_EQ(D.FieldText, C.Accepted ? C.Text : Current) << C.Text;
  }
}

// Builds the panel on a temporary program folder and a hub of its own. Catcher is a plain member,
// so it is in place before a test body creates any panel and also records messages raised during
// construction.
class CtrlPanel : public testing::Test {
 protected:
  // WithDocuments decides whether the parent of the default output folder exists, and so whether
  // that folder can be created. The global hub pointer is set before the panel, which is not
  // handed a hub, is constructed.
  void Make(bool WithDocuments) {
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 1)}, WithDocuments);
    Hub = std::make_unique<TPfDataAdapter>(std::string(), Program->DocumentsFolder());
    PfDataAdapter = Hub.get();
    Panel = std::make_unique<TCtrlPanelFrm>(nullptr);
  }
  // The reverse of Make: the panel goes while its hub is still alive, the global pointer is
  // cleared before the hub is freed, and the folder goes last.
  void TearDown() override {
    Panel.reset();
    PfDataAdapter = nullptr;
    Hub.reset();
    Program.reset();
  }
  std::string Default() const { return Program->DocumentsFolder() + "/Video Converter"; }

  TMessageCatcher Catcher;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TPfDataAdapter> Hub;
  std::unique_ptr<TCtrlPanelFrm> Panel;
};

TEST_F(CtrlPanel, MissingDefaultFolderWithParentIsCreatedSilently) {
  // Events are run before the checks, so that work or a message posted for later would be seen as
  // well.
  Make(true);
  ProcessEvents();
  EXPECT_TRUE(fs::is_directory(Default()));
  EXPECT_EQ(Panel->edtOutputBro->text().toStdString(), Default());
  EXPECT_EQ(Hub->OutputPath, Default());
  EXPECT_TRUE(Catcher.Messages.empty());
}

// Unlike a refused typed folder, the missing default stays in both the field and the hub, as there
// is no earlier folder to return to.
TEST_F(CtrlPanel, DefaultFolderWithoutParentShowsTheMessageOnce) {
  Make(false);
  ProcessEvents();
  EXPECT_FALSE(fs::exists(Default()));
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_EQ(Catcher.Messages[0].Text, QString("路径不存在或发生错误!"));
  EXPECT_EQ(Hub->OutputPath, Default());
  EXPECT_EQ(Panel->edtOutputBro->text().toStdString(), Default());
}

TEST_F(CtrlPanel, TypedFolderIsCheckedWhenEditingEnds) {
  Make(true);
  TTempFolder Other;
  Panel->edtOutputBro->setText(QString::fromStdString(Other.Path()));
  // setText does not emit editingFinished, so the test emits it, as leaving the field would.
  emit Panel->edtOutputBro->editingFinished();
  EXPECT_EQ(Hub->OutputPath, Other.Path());
  EXPECT_TRUE(Catcher.Messages.empty());

  Panel->edtOutputBro->setText(QString::fromStdString(Other.File("not there")));
  emit Panel->edtOutputBro->editingFinished();
  // The refused path changes neither side: the hub keeps the last accepted folder and the field
  // goes back to it.
  EXPECT_EQ(Hub->OutputPath, Other.Path());
  EXPECT_EQ(Panel->edtOutputBro->text().toStdString(), Other.Path());
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_EQ(Catcher.Messages[0].Text, QString("路径不存在或发生错误!"));
}

TEST_F(CtrlPanel, BrowsingStartsAtTheOutputFolderAndTheChoiceIsChecked) {
  Make(true);
  TPFTools Tools;
  PFTools = &Tools;
  TTempFolder Other;
  std::vector<std::string> Starts;
  std::string Answer = Other.Path();
  // Stands in for the folder dialog: it records the start folder and returns Answer as the user's
  // choice. Answer is captured by reference, so changing it below changes the next choice.
  TPFTools::SetFolderPicker(
      [&](void*, const std::string&, const std::string& Root, std::string& Folder) {
        Starts.push_back(Root);
        Folder = Answer;
        return true;
      });
  Panel->btnOutputBrowseClick();
  EXPECT_EQ(Hub->OutputPath, Other.Path());
  EXPECT_EQ(Panel->edtOutputBro->text().toStdString(), Other.Path());
  // the next browse starts where the last one ended; a folder gone meanwhile is refused
  Answer = Other.File("gone");
  Panel->btnOutputBrowseClick();
  EXPECT_EQ(Starts, (std::vector<std::string>{Default(), Other.Path()}));
  EXPECT_EQ(Hub->OutputPath, Other.Path());
  // Only the second choice, the folder that does not exist, raised a message.
  EXPECT_EQ(Catcher.Messages.size(), 1u);
  // The picker refers to this test's local variables and PFTools to a local object, so both are
  // cleared before these go out of scope.
  TPFTools::SetFolderPicker(nullptr);
  PFTools = nullptr;
}

TEST_F(CtrlPanel, OpenButtonRefusesAFolderThatHasGone) {
  Make(true);
  TTempFolder Other;
  const std::string Gone = Other.File("gone");
  // The folder has to exist while it is typed, or it would be refused there; it is removed only
  // after the hub has taken it.
  fs::create_directory(Gone);
  Panel->edtOutputBro->setText(QString::fromStdString(Gone));
  emit Panel->edtOutputBro->editingFinished();
  ASSERT_EQ(Hub->OutputPath, Gone);
  fs::remove(Gone);
  Panel->btnOutputOpenClick();
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_EQ(Catcher.Messages[0].Text, QString("路径不存在或发生错误!"));
}

// Sets the parts up by hand instead of calling Make, because a line must reach the hub before the
// panel exists. That line then appears below the log's heading.
TEST_F(CtrlPanel, LogKeepsLinesWrittenBeforeItAndAppendsAndReplaces) {
  Program = std::make_unique<TProgramFolder>(
      std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 1)});
  Hub = std::make_unique<TPfDataAdapter>(std::string(), Program->DocumentsFolder());
  PfDataAdapter = Hub.get();
  Hub->AppendLog("before the panel");
  Panel = std::make_unique<TCtrlPanelFrm>(nullptr);
  EXPECT_EQ(Panel->LogText(), QString("系统操作日志\nbefore the panel"));
  Hub->AppendLog("one");
  // An empty text still takes a line, which gives the two consecutive line breaks expected below.
  Hub->AppendLog("");
  Hub->AppendLog("***三");
  EXPECT_EQ(Panel->LogText(), QString("系统操作日志\nbefore the panel\none\n\n***三"));
  // Replacing drops everything, the heading included.
  Hub->ReplaceLog("only this");
  EXPECT_EQ(Panel->LogText(), QString("only this"));
  Panel.reset();
  // the panel is gone: the hub keeps lines again instead of writing to a freed panel
  Hub->AppendLog("after");
}

// With no item chosen yet the field shows the current profile. An item then takes over: without a
// profile it shows the prompt, with one that profile's name.
TEST_F(CtrlPanel, ProfileNameFieldFollowsTheHub) {
  Make(true);
  const TProfileList* Profiles = Hub->FindCatalogProfiles("apple");
  ASSERT_TRUE(Profiles && !Profiles->empty());
  TProfile* P = (*Profiles)[0].get();
  Hub->SetCurrentProfile(P);
  EXPECT_EQ(Panel->edtProfileName->text(), QString("apple 0"));
  TMediaInfo Item;
  Hub->SetCurrentItem(&Item);
  EXPECT_EQ(Panel->edtProfileName->text(), QString("请为媒体文件选择转换方案"));
  Item.Profile = P;
  Hub->SetCurrentItem(&Item);
  EXPECT_EQ(Panel->edtProfileName->text(), QString("apple 0"));
  // Clearing the item empties the field rather than bringing back the profile set at the start. It
  // also takes Item away from the hub before this local object is destroyed.
  Hub->SetCurrentItem(nullptr);
  EXPECT_EQ(Panel->edtProfileName->text(), QString());
}

}  // namespace
