// Qt's own texts (dialog buttons, message-box buttons, a text field's context menu) speak
// Chinese once Qt's translation is loaded, and the program copes when the file is missing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "AppFixture.h"
#include "app/UnitQtTranslations.h"

namespace {

bool HasChinese(const QString& Text) {
  for (const QChar C : Text)
    if (C.unicode() >= 0x4E00 && C.unicode() <= 0x9FFF) return true;
  return false;
}

// Each test starts and ends without Qt's translation.
class QtTranslations : public testing::Test {
 protected:
  void TearDown() override { qDeleteAll(qApp->findChildren<QTranslator*>()); }
};

QStringList MessageBoxButtonTexts() {
  QMessageBox Box;
  Box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                         QMessageBox::No);
  QStringList Texts;
  for (QAbstractButton* B : Box.buttons()) Texts << B->text();
  return Texts;
}

TEST_F(QtTranslations, StandardDialogsAndMenusSpeakChinese) {
  const QString File = QtTranslationsFolder() + "/qtbase_zh_CN.qm";
  if (!QFile::exists(File)) GTEST_SKIP() << File.toStdString() << " is not installed";
  ASSERT_EQ(InstallQtTranslations(*qApp), QString());

  // The open dialog as the program shows it where the desktop offers no dialog of its own.
  QFileDialog Open(nullptr, QString(), QString(), "Video Files (*.mp4)");
  Open.setOption(QFileDialog::DontUseNativeDialog);
  Open.setFileMode(QFileDialog::ExistingFiles);
  auto* Buttons = Open.findChild<QDialogButtonBox*>();
  ASSERT_NE(Buttons, nullptr);
  ASSERT_FALSE(Buttons->buttons().isEmpty());
  for (QAbstractButton* B : Buttons->buttons())
    EXPECT_TRUE(HasChinese(B->text())) << B->text().toStdString();
  // The labels beside the fields ("Look in:", "File name:", "Files of type:").
  int ChineseLabels = 0;
  for (QLabel* L : Open.findChildren<QLabel*>()) ChineseLabels += HasChinese(L->text());
  EXPECT_GE(ChineseLabels, 3);

  for (const QString& Text : MessageBoxButtonTexts())
    EXPECT_TRUE(HasChinese(Text)) << Text.toStdString();

  QLineEdit Edit("text");
  std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
  int Items = 0;
  for (QAction* A : Menu->actions()) {
    if (A->isSeparator()) continue;
    ++Items;
    EXPECT_TRUE(HasChinese(A->text())) << A->text().toStdString();
  }
  EXPECT_GE(Items, 5);  // undo, redo, cut, copy, paste, delete, select all
}

TEST_F(QtTranslations, MissingFileLeavesEnglishAndSaysSoOnce) {
  TTempFolder Empty;
  const QString Note = InstallQtTranslations(*qApp, QString::fromStdString(Empty.Path()));
  EXPECT_TRUE(Note.contains("qtbase_zh_CN.qm")) << Note.toStdString();
  EXPECT_TRUE(Note.contains("qt6-translations-l10n")) << Note.toStdString();
  EXPECT_FALSE(Note.contains('\n'));
  EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
  for (const QString& Text : MessageBoxButtonTexts())
    EXPECT_FALSE(HasChinese(Text)) << Text.toStdString();
}

}  // namespace
