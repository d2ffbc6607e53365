// The report selection dialog over a sandboxed tree of templates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cem/reports/QVReportSelectionFrm.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"

namespace cem::reports {
namespace {

using zin::uitest::Child;

// The caption is the one property the dialog tests need. It may end in & and a program tag, and
// must hold no apostrophe because it isn't escaped.
std::string SelectionTemplate(const std::string& caption) {
  return "object Report: TRptReport\n  ArchiveFileName = '" + caption + "'\nend\n";
}

class SelectionUserOptions : public zin::TZinINIOptionsService {
 public:
  explicit SelectionUserOptions(std::string file) : ini_(std::move(file)) {}
  zin::TCustomIniFile& GetINI() override { return ini_; }

 private:
  zin::TIniFile ini_;
};

// Each test gets a small tree of standard and custom templates in a sandbox, with options of its
// own. Open builds the form and fills its tree without showing it, and the tests then call the
// form's methods directly.
class ReportSelectionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zin::InitializeOptionFiles();
    // The folder Graves on disk is shown as Grave Reports. Names in the tree therefore use the
    // alias, while file paths keep Graves.
    zin::AppIni().WriteString("DirectoryAlias", "Graves", "Grave Reports");
    previous_options_ = zin::UserINIOptionsService();
    // Must come before a form is created, since the form reads its search history from these
    // options on creation.
    zin::SetUserINIOptionsService(options_);
    Standard("Graves/list.rtm", "Grave List");
    Standard("Graves/deeds.rtm", "Deeds");
    Standard("summary.rtm", "Summary");
    // Of these three tags the list keeps just the exact QVWEBEXP: another program's tag and the
    // lower case one are left out. Templates without a tag are listed, and files other than .rtm
    // are not.
    Standard("ours.rtm", "Ours&QVWEBEXP");
    Standard("theirs.rtm", "Theirs&OTHERPROGRAM");
    Standard("lower.rtm", "Lower&qvwebexp");
    Standard("notes.txt", "Not a template");
    Custom("Graves/mine.rtm", "My Graves");
  }
  void TearDown() override {
    // The form goes first, while its options service and the option files still exist. Left to the
    // fixture's members it would outlive both.
    form_.reset();
    zin::SetUserINIOptionsService(previous_options_);
    zin::FinalizeOptionFiles();
  }

  // Writes below the folder that Open names as the standard one; Custom does the same for the
  // custom folder, so the two paths must stay in step with Open.
  std::string Standard(const std::string& relative, const std::string& caption) {
    return sandbox_.Root().Write("REPORTS/standard/" + relative, SelectionTemplate(caption));
  }
  std::string Custom(const std::string& relative, const std::string& caption) {
    return sandbox_.Root().Write("custom/QVWebExp/" + relative, SelectionTemplate(caption));
  }
  TQVReportSelectionForm& Open(const std::string& default_node = {}) {
    // On a second Open the new form is created before the old one is destroyed, so it can only
    // read what the old one has already saved.
    form_ = std::make_unique<TQVReportSelectionForm>();
    form_->SetStandardReportsDirectory(sandbox_.Root() / "REPORTS/standard/");
    form_->SetCustomReportsDirectory(sandbox_.Root() / "custom/QVWebExp/");
    form_->SetDefaultExpandedNodeName(default_node);
    form_->SetExpandDefault(!default_node.empty());
    // The startup action is triggered by hand because the form isn't shown. Folders and default
    // node must be set before it, as it builds the tree from them.
    form_->FormStartupAction()->trigger();
    return *form_;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // AllReports holds name=value pairs: the path shown in the tree and the template's file.
    for (int i = 0; i < form_->AllReports().Count(); ++i)
      names.push_back(form_->AllReports().Names(i));
    return names;
  }
  QTreeWidget& Tree() { return Child<QTreeWidget>(*form_, "tvReports"); }
  bool Enabled(const char* button) { return Child<QPushButton>(*form_, button).isEnabled(); }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
  // The initialiser uses sandbox_, so it has to stay declared after it.
  std::shared_ptr<SelectionUserOptions> options_ =
      std::make_shared<SelectionUserOptions>(sandbox_.Root() / "user.ini");
  std::shared_ptr<zin::TZinINIOptionsService> previous_options_;
  std::unique_ptr<TQVReportSelectionForm> form_;
};

TEST_F(ReportSelectionDialogTest, StandardReportsAreListedByShownFolderThenTheCustomOnes) {
  Open();
  // Folders and captions are in alphabetical order, with templates from the top folder under
  // Reports and the custom ones last. The caption keeps its tag here.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Grave Reports\\Deeds", "Grave Reports\\Grave List",
                                               "Reports\\Ours&QVWEBEXP", "Reports\\Summary",
                                               "Custom\\Grave Reports\\My Graves"}));
  ASSERT_EQ(Tree().topLevelItemCount(), 3);
  EXPECT_EQ(Tree().topLevelItem(2)->text(0), "Custom");
  // isVisible would be false for every button of a form that isn't shown; isVisibleTo tells
  // whether the button itself is hidden.
  EXPECT_FALSE(Child<QPushButton>(*form_, "btnNew").isVisibleTo(form_.get()));
  EXPECT_FALSE(Child<QPushButton>(*form_, "btnHelp").isVisibleTo(form_.get()));
}

TEST_F(ReportSelectionDialogTest, SelectingAReportEnablesOkAndWithoutTheRightNothingElse) {
  // The default folder is found in any letter case.
  Open("grave reports");
  EXPECT_EQ(form_->FullName(), "Grave Reports") << "the default folder is opened and selected";
  EXPECT_TRUE(Tree().currentItem()->isExpanded());
  // A folder is selected but it is no report, so there is nothing to confirm yet.
  EXPECT_FALSE(Enabled("btnOK"));
  EXPECT_EQ(Child<QLabel>(*form_, "lblCurrentSelection").text(), "(none)");

  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\My Graves"));
  EXPECT_EQ(form_->ReportName(), sandbox_.Root() / "custom/QVWebExp/Graves/mine.rtm");
  EXPECT_TRUE(Enabled("btnOK"));
  EXPECT_TRUE(Child<QPushButton>(*form_, "btnOK").isDefault());
  EXPECT_EQ(Child<QLabel>(*form_, "lblCurrentSelection").text(), "My Graves");
  for (const char* button : {"btnClone", "btnEdit", "btnDelete", "btnRename"})
    EXPECT_FALSE(Enabled(button)) << button << " needs the right to edit reports";
}

TEST_F(ReportSelectionDialogTest, ClonesTakeUniqueCopyCaptionsInTheCustomFolder) {
  Open();
  ASSERT_TRUE(form_->SelectReport("Grave Reports\\Grave List"));
  // Called directly, as the Clone button is disabled without the right to edit. A clone of a
  // standard report goes to the custom folder of the same name and becomes the selection.
  form_->CloneReport();
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\Copy of Grave List");
  const std::string first = form_->ReportName();
  EXPECT_EQ(std::filesystem::path(first).parent_path(),
            std::filesystem::path(sandbox_.Root() / "custom/QVWebExp/Graves"));
  EXPECT_EQ(ReadReportCaption(first, false), "Copy of Grave List");

  ASSERT_TRUE(form_->SelectReport("Grave Reports\\Grave List"));
  // "Copy of Grave List" is taken by now, so the next caption gets the number 2.
  form_->CloneReport();
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\Copy (2) of Grave List");
  const std::string second = form_->ReportName();
  // Each clone has a file name of its own in any letter case.
  EXPECT_EQ(std::filesystem::path(first).filename(), "LIST1.rtm");
  // The file name is the source's in upper case with a number: list.rtm gives LIST1.rtm and then
  // LIST2.rtm.
  EXPECT_EQ(std::filesystem::path(second).filename(), "LIST2.rtm");

  // A custom clone of the second copy strips its prefix and stays beside it.
  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\Copy (2) of Grave List"));
  // Without stripping, the caption would grow to a copy of a copy. "Copy (2) of " is dropped,
  // leaving Grave List, and 3 is the next free number.
  form_->CloneReport();
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\Copy (3) of Grave List");
  EXPECT_EQ(std::filesystem::path(form_->ReportName()).parent_path(),
            std::filesystem::path(second).parent_path());
  EXPECT_EQ(ReadReportCaption(form_->ReportName(), false), "Copy (3) of Grave List");
  // The report from SetUp and the three clones.
  EXPECT_EQ(form_->CustomReports().Count(), 4);
  EXPECT_EQ(ReadReportCaption(sandbox_.Root() / "REPORTS/standard/Graves/list.rtm", false),
            "Grave List")
      << "the source keeps its caption";
}

TEST_F(ReportSelectionDialogTest, RenameRewritesTheCaptionAndDeleteAsksFirst) {
  Open();
  ASSERT_TRUE(form_->SelectReport("Grave Reports\\Deeds"));
  EXPECT_FALSE(form_->RenameReport("Other")) << "standard reports keep their names";

  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\My Graves"));
  const std::string file = form_->ReportName();
  // Blanks at the ends are cut off. The apostrophe stays in the tree and is doubled in the file,
  // whereas ReadReportCaption gives the caption without it.
  ASSERT_TRUE(form_->RenameReport("  Our O'Graves "));
  EXPECT_EQ(ReadReportCaption(file, false), "Our OGraves");
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\Our O'Graves");
  // A rename changes the caption inside the template; the file keeps its name, so the new entry
  // leads to the same path.
  EXPECT_EQ(form_->AllReports().Values("Custom\\Grave Reports\\Our O'Graves"), file);
  EXPECT_NE(zin::testing::ReadFile(file).find("ArchiveFileName = 'Our O''Graves'"),
            std::string::npos);

  // The answer must be given in advance, because DeleteReport asks while it runs.
  dialogs_->Answer(zin::mrCancel);
  form_->DeleteReport();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(dialogs_->LastText(),
            "Please confirm.  Do you want to delete the report:  Our O'Graves");

  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\Our O'Graves"));
  dialogs_->Answer(zin::mrOk);
  form_->DeleteReport();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(form_->CustomReports().Count(), 0);
  // Custom and its subfolder held just this report, so of three top folders Grave Reports and
  // Reports remain.
  EXPECT_EQ(Tree().topLevelItemCount(), 2) << "the emptied custom folders go too";
  EXPECT_EQ(Child<QLabel>(*form_, "lblCurrentSelection").text(), "(none)");
}

TEST_F(ReportSelectionDialogTest, RenamingInTheTreeWritesTheTypedCaptionAndEscapeKeepsIt) {
  Open();
  form_->show();
  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\My Graves"));
  const std::string file = form_->ReportName();
  QAction& rename = zin::uitest::Action(*form_, "actRename");
  // Renames the selected report as a user would: starts the tree's own editor, types the text and
  // ends with the given key. A report must be selected before each call.
  const auto edit = [&](const char* text, Qt::Key key) {
    rename.setEnabled(true);  // as for a user with the right to edit reports
    rename.trigger();
    // The tree creates its editor as a child of the viewport when editing starts, so it can't be
    // looked up earlier.
    auto* editor = Tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, key);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    // processEvents doesn't carry out deferred deletions here, and an editor left over could be
    // found by the next call in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  };
  edit("Renamed", Qt::Key_Escape);
  EXPECT_EQ(ReadReportCaption(file, false), "My Graves");
  ASSERT_TRUE(form_->SelectReport("Custom\\Grave Reports\\My Graves"));
  // Return accepts the text, without its outer blanks, and writes it to the same file.
  edit(" Renamed ", Qt::Key_Return);
  EXPECT_EQ(ReadReportCaption(file, false), "Renamed");
  EXPECT_TRUE(form_->SelectReport("Custom\\Grave Reports\\Renamed"));
  EXPECT_EQ(form_->ReportName(), file);
  form_->hide();
}

TEST_F(ReportSelectionDialogTest, FindWalksTheCaptionsAndKeepsFiveSearches) {
  Open();
  auto& combo = Child<QComboBox>(*form_, "cbFindReport");
  auto& find = Child<QPushButton>(*form_, "btnFind");
  // The search looks at captions in any letter case, not at folders: Deeds lies in Grave Reports
  // but is passed over, and Grave List is the first match.
  combo.setEditText("grave");
  form_->FindReport();
  EXPECT_EQ(form_->FullName(), "Grave Reports\\Grave List");
  EXPECT_EQ(find.text(), "&Find Next");
  form_->FindReport();
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\My Graves");
  // The search doesn't start again from the top: after the last match the selection stays where it
  // is.
  form_->FindReport();
  EXPECT_EQ(form_->FullName(), "Custom\\Grave Reports\\My Graves") << "no further match";
  EXPECT_EQ(find.text(), "&Find Next");

  // With "grave" these make six searches; the history keeps five, so the oldest drops out.
  for (const char* text : {"deeds", "sum", "ours", "list", "my"}) {
    combo.setEditText(text);
    form_->FindReport();
  }
  EXPECT_EQ(form_->FindHistory().Text(), "my\r\nlist\r\nours\r\nsum\r\ndeeds\r\n");
  // MRU1 is the newest search and MRU5 the oldest, and they are saved while the form is still
  // open.
  EXPECT_EQ(options_->GetINI().ReadString("TQVReportSelectionForm", "MRU1", ""), "my");
  EXPECT_EQ(options_->GetINI().ReadString("TQVReportSelectionForm", "MRU5", ""), "deeds");
  Open();
  EXPECT_EQ(form_->FindHistory().Count(), 5) << "read back on creation";
}

TEST_F(ReportSelectionDialogTest, ShowReportSelectionAnswersTheChosenTemplate) {
  zin::AppIni().WriteString("Paths", "Reports", sandbox_.Root() / "REPORTS");
  // Without a suite folder the custom folder is relative to the current one.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back as soon as the dialog has
  // answered.
  std::filesystem::current_path(sandbox_.Root() / "custom");
  // The runner gets the base class; the cast holds because the selection dialog is the one form
  // opened while it is set.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    auto& dialog = static_cast<TQVReportSelectionForm&>(form);
    // Pending events are worked off first, so that the tree is filled and the default folder
    // selected before the test looks at it.
    QApplication::processEvents();
    EXPECT_EQ(dialog.FullName(), "Reports");
    dialog.SelectReport("Reports\\Summary");
    Child<QPushButton>(dialog, "btnOK").click();
    // The result set by the OK button is handed back as the answer of the modal loop;
    // ShowReportSelection then returns true and fills in `file`.
    return dialog.ModalResult();
  });
  std::string file;
  const bool chosen = ShowReportSelection("reports", true, file);
  zin::SetModalFormRunner(nullptr);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(file, sandbox_.Root() / "REPORTS/standard/summary.rtm");
}

}  // namespace
}  // namespace cem::reports
