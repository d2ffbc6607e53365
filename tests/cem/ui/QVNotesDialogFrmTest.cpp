// The note dialog and the new note category form: read-only display of
// system notes and of notes outside edit mode, the checks of OK, and the
// category written at once.
#include "cem/ui/notes/QVNotesDialogFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/notes/QVNoteCategoryToolAddFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/DateTime.h"

namespace cem {
namespace notes_dialog_test {

// The grid utilities of the notes grids set the process-wide delete
// question; a test gives the one it found back.
class ScopedDeleteConfirmation {
 public:
  // The question is read when the fixture is built, which is before the test body can open a
  // dialog, so what is put back is the text from before the test.
  ScopedDeleteConfirmation() : found_(zin::GridDeleteConfirmation()) {}
  ~ScopedDeleteConfirmation() { zin::SetGridDeleteConfirmation(found_); }
  ScopedDeleteConfirmation(const ScopedDeleteConfirmation&) = delete;
  ScopedDeleteConfirmation& operator=(const ScopedDeleteConfirmation&) = delete;

 private:
  std::string found_;
};

using zin::uitest::Child;

// Runs every modal form through `step` and answers its modal result.
class ScopedModalRunner {
 public:
  // No event loop runs. The step acts on the form directly, and the result read afterwards is
  // whatever its clicks left behind, so a refused OK comes back as something other than mrOk. The
  // step is captured by value because the runner outlives this constructor.
  explicit ScopedModalRunner(std::function<void(zin::TZinSecondaryForm&)> step) {
    zin::SetModalFormRunner([step](zin::TZinSecondaryForm& form) {
      step(form);
      return form.ModalResult();
    });
  }
  // The steps hold references to locals of the test, so a runner left installed would use them
  // after they are gone.
  ~ScopedModalRunner() { zin::SetModalFormRunner(nullptr); }
};

// Category and date are both filled, so an unchanged sample passes those two checks of OK. Family
// is also the category that SetUp inserts.
TNoteOptions SampleNote() {
  TNoteOptions options;
  options.CategoryDesc = "Family";
  options.NoteDate = rtl::EncodeDate(2024, 5, 14);
  options.Note = "Call first";
  options.NoteCreateBy = "ANNA";
  options.NoteCreateDate = "5/14/2024 9:30 am";
  return options;
}

class QVNotesDialogFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_NOTE_CATEGORIES values (4, 'Family', 'Family matters', 'FAMILY', 'y');");
    OpenStore();
  }
  ScopedDeleteConfirmation delete_confirmation_;
  zin::ScopedRecordingDialogs dialogs_;
  zin::uitest::ScopedOptions options_;
};

TEST_F(QVNotesDialogFrmTest, OutsideEditModeAndForSystemNotesTheDialogOnlyCloses) {
  struct Case {
    bool edit_mode;
    bool system;
    bool editable;
  };
  // Only edit mode on a note that is not a system note is editable. The third case shows that the
  // system flag wins over edit mode.
  for (const Case& c :
       {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    // The flags print as numbers, so the first case is traced as "1/0".
    SCOPED_TRACE(std::to_string(c.edit_mode) + "/" + std::to_string(c.system));
    TNoteOptions options = SampleNote();
    options.EditMode = c.edit_mode;
    options.IsSystem = c.system;
    TQVNotesDialogForm form;
    form.LoadFrom(options);
    // The form is never shown, so isVisible would be false for every child. isHidden tells whether
    // the button itself was hidden.
    EXPECT_EQ(Child<QPushButton>(form, "btnOK").isHidden(), !c.editable);
    EXPECT_EQ(Child<QPushButton>(form, "btnCancel").text(), c.editable ? "&Cancel" : "&Close");
    EXPECT_EQ(Child<QPlainTextEdit>(form, "memNote").isReadOnly(), !c.editable);
    EXPECT_EQ(Child<QLabel>(form, "lblSection").text(),
              c.system ? TQVNotesDialogForm::kSystemNoteText : "");
    EXPECT_EQ(Child<QLabel>(form, "lblCreatedByFld").text(), "ANNA on 5/14/2024 9:30 am");
  }
}

TEST_F(QVNotesDialogFrmTest, OkNeedsACategoryAndADate) {
  struct Case {
    const char* category;
    const char* date;
    const char* message;
  };
  // With both entries empty one combined message is expected, not the category and date messages
  // in turn.
  for (const Case& c : {Case{"", "", TQVNotesDialogForm::kNoDateAndCode},
                        Case{"", "5/14/2024", TQVNotesDialogForm::kNoCategory},
                        Case{"Family", "", TQVNotesDialogForm::kNoDate}}) {
    SCOPED_TRACE(c.message);
    // Without this, LastText could still hold the message of the case before.
    dialogs_->Clear();
    TNoteOptions options = SampleNote();
    ScopedModalRunner runner([&](zin::TZinSecondaryForm& form) {
      Child<QComboBox>(form, "cbCategory").setCurrentText(c.category);
      Child<QLineEdit>(form, "edtNoteDate").setText(c.date);
      Child<QPushButton>(form, "btnOK").click();
    });
    EXPECT_FALSE(options.Execute()) << "the dialog stays open";
    EXPECT_EQ(dialogs_->LastText(), c.message);
    EXPECT_EQ(options.Note, "Call first");
  }
}

TEST_F(QVNotesDialogFrmTest, OkCopiesTheEntriesBackAfterTheAlertQuestion) {
  TNoteOptions options = SampleNote();
  // The same step runs for both calls of Execute, so the two differ only in the answer given to
  // the question.
  ScopedModalRunner runner([](zin::TZinSecondaryForm& form) {
    Child<QPlainTextEdit>(form, "memNote").setPlainText("Call the daughter");
    Child<QCheckBox>(form, "ckbAlert").setChecked(true);
    Child<QCheckBox>(form, "ckbSecured").setChecked(true);
    Child<QPushButton>(form, "btnOK").click();
  });
  // The answer must be set before Execute, because the question comes up inside the click on OK.
  dialogs_->Answer(zin::mrNo);
  EXPECT_FALSE(options.Execute()) << "alert and secured not confirmed";
  dialogs_->Answer(zin::mrYes);
  ASSERT_TRUE(options.Execute());
  EXPECT_EQ(options.Note, "Call the daughter");
  EXPECT_TRUE(options.Alert);
  EXPECT_EQ(options.NoteDate, rtl::EncodeDate(2024, 5, 14));
  EXPECT_EQ(options.CategoryDesc, "Family");
}

TEST_F(QVNotesDialogFrmTest, ANewCategoryNeedsACodeAndIsWrittenAtOnce) {
  int errors = 0;
  // Both clicks happen in one modal run: the blank code must leave the form open, and the second
  // click closes it with "Visits". The step runs once, so errors ends at 1 when only the blank
  // code was refused.
  ScopedModalRunner runner([&](zin::TZinSecondaryForm& form) {
    auto& code = Child<QLineEdit>(form, "edtCode");
    // Two spaces instead of an empty text, so the check has to treat white space as blank.
    code.setText("  ");
    Child<QPushButton>(form, "btnOK").click();
    if (form.ModalResult() != zin::mrOk) ++errors;
    code.setText("Visits");
    Child<QPushButton>(form, "btnOK").click();
  });
  std::string code;
  std::string description = "Visitors";
  std::int32_t id = 0;
  ASSERT_TRUE(ShowNewNoteCategory(code, description, id, Store()));
  EXPECT_EQ(errors, 1);
  EXPECT_NE(dialogs_->LastText().find(TQVNoteCategoryToolAddForm::kBlankCode), std::string::npos)
      << dialogs_->LastText();
  EXPECT_EQ(code, "Visits");
  EXPECT_GT(id, 0);
  // The test saves nothing itself, so finding the row here shows that the form committed it.
  EXPECT_EQ(
      Committed("select CODE || '/' || DESCR from QV_NOTE_CATEGORIES where QV_CATEGORY_ID = " +
                std::to_string(id)),
      std::vector<std::string>{"Visits/Visitors"});
}

}  // namespace notes_dialog_test
}  // namespace cem
