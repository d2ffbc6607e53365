/*
 * Exercises the graves filter dialog against a test database: the map and sort choices it hands
 * back, the questions it asks before slow searches, and a filter's way through saving, loading and
 * deleting. Each test opens the store after adding any rows it needs, builds the form on it, sets
 * controls by their object names and reads the outcome from FillOutputOptions or the modal result.
 * Messages and questions go to the recording dialogs, where an answer has to be queued before the
 * click that asks.
 */
#include "cem/ui/filters/QVGravesFilterFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <sstream>

#include "../../search/GraveSeed.h"
#include "cem/rules/QVUtils.h"
#include "cem/search/QVSavedFilters.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVFilterForms.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

using Kind = zin::RecordingDialogService::Kind;

class QVGravesFilterFrmTest : public LookupStoreTest {
 protected:
  // The grave statuses are cached for the process; each test's database has
  // its own.
  void SetUp() override {
    LookupStoreTest::SetUp();
    ClearStatusCache();
  }
  void TearDown() override {
    zin::SetModalFormRunner(nullptr);
    ClearStatusCache();
    LookupStoreTest::TearDown();
  }
  // ASSERT_TRUE leaves just this helper when the file is missing; the test is marked as failed but
  // runs on. ZIN_TEST_DEMO_DIR has to be a string literal, because it is joined to "/" at compile
  // time.
  void RunDemoFile(const char* name) {
    std::ifstream file(std::string(ZIN_TEST_DEMO_DIR "/") + name);
    ASSERT_TRUE(file.good()) << name;
    std::stringstream sql;
    sql << file.rdbuf();
    Database().RunSql(sql.str());
  }
  template <class T>
  static T* Find(QWidget& form, const char* name) {
    // EXPECT_NE reports an unknown name but does not stop the test, and callers use the pointer at
    // once, so the name must be the control's exact object name.
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Presses OK; true when the dialog closed with OK.
  static bool PressOk(TQVGravesFilterForm& form) {
    // The modal result keeps its value from one press to the next, so a test that presses again
    // first sets it to mrNone; otherwise an old mrOk would pass for a new one.
    Find<QPushButton>(form, "btnOK")->click();
    return form.ModalResult() == zin::mrOk;
  }
  // Picks one cemetery of the range frame by its shown name.
  static void ChooseCemetery(TQVGravesFilterForm& form, const QString& name) {
    auto* frame = Find<TQVCemeteryRangeFilterFrame>(form, "frameCem");
    Find<QRadioButton>(*frame, "rbSelectedCem")->click();
    // Drops whatever the frame selected by itself, so that the named cemetery ends up as the sole
    // choice.
    zin::ClearListBoxSelection(frame->CemList());
    frame->CemList()->findItems(name, Qt::MatchExactly).front()->setSelected(true);
    // Selecting an item in code emits no click, so the frame's click handler is called by hand to
    // take the choice over.
    frame->lbCemClick();
  }

  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
};

TEST_F(QVGravesFilterFrmTest, MapChoicesAndTheSortClauseReachTheCaller) {
  OpenStore();
  GraveFilterMapInfo map;
  TGraveInputOptions input;
  input.IsReport = false;
  input.MappingInfo = &map;
  TQVGravesFilterForm form(nullptr, &Store());
  form.ApplyInputOptions(input);
  // A text that is not a number as a whole: the size is expected to be 8 below, so the leading 9
  // is not picked out.
  Find<QComboBox>(form, "cmbMarkerSize")->setEditText("9x");
  Find<zin::TIncCombo>(form, "cbSortBy1")->SetItemIndex(0);  // Location
  Find<QRadioButton>(form, "rbDescending1")->setChecked(true);
  TGraveOutputOptions output;
  form.FillOutputOptions(output);
  EXPECT_EQ(map.MarkerSize, 8);
  EXPECT_EQ(map.MarkerColor, QColor(Qt::red));
  // The single choice Location stands for five level columns, and the descending choice is
  // repeated on each of them, since SQL applies desc to one column at a time.
  EXPECT_EQ(output.OrderFields,
            "Level1UnP desc, Level2UnP desc, Level3UnP desc, Level4UnP desc, Level5UnP desc");
  EXPECT_EQ(form.windowTitle(), "Graves Filter");

  TQVGravesFilterForm by_owner(nullptr, &Store());
  input.DefaultOrderBy = "OWNER";
  by_owner.ApplyInputOptions(input);
  by_owner.FillOutputOptions(output);
  // The preset OWNER order yields its own text, trailing comma included, and locks the second sort
  // box. The output object is used again, so this also shows that the earlier sort text is
  // replaced.
  EXPECT_EQ(output.OrderFields, "LAST_NAME, FIRST_NAME,");
  EXPECT_FALSE(Find<zin::TIncCombo>(by_owner, "cbSortBy2")->isEnabled());
}

TEST_F(QVGravesFilterFrmTest, ShortOccupantNamesAskFirst) {
  OpenStore();
  TQVGravesFilterForm form(nullptr, &Store());
  auto* last_name = Find<QLineEdit>(form, "edtOccBegLastName");
  // Characters count, not bytes: "Öz" is two, "Öst" three.
  for (const char* name : {"  ", "Smi", "Öst"}) {
    SCOPED_TRACE(name);
    last_name->setText(QString::fromUtf8(name));
    form.SetModalResult(zin::mrNone);
    EXPECT_TRUE(PressOk(form));
    EXPECT_EQ(dialogs->Count(), 0);
  }
  int asked = 0;
  // "Öz" takes three bytes in UTF-8, so a byte count would let it through like "Smi"; as two
  // characters it must ask.
  for (const char* name : {"Sm", "Öz"}) {
    SCOPED_TRACE(name);
    last_name->setText(QString::fromUtf8(name));
    dialogs->Answer(zin::mrNo);
    form.SetModalResult(zin::mrNone);
    EXPECT_FALSE(PressOk(form));
    // Comparing with a running count proves that each press asked exactly one question.
    ASSERT_EQ(dialogs->Count(), ++asked);
    EXPECT_EQ(dialogs->Records().back().kind, Kind::OptionalMessage);
    EXPECT_EQ(dialogs->Records().back().message.key, "NAME_LENGTH_WARNING");
  }
  dialogs->Answer(zin::mrYes);
  form.SetModalResult(zin::mrNone);
  EXPECT_TRUE(PressOk(form));
}

TEST_F(QVGravesFilterFrmTest, ANoteSearchOverTwoHundredGravesAsksFirst) {
  // Notes 1 to 201 all contain "roses", and just number 201 contains "lilies" too. One word
  // therefore finds 201 notes, the other a single one. The set term lines change the statement
  // terminator so that the semicolons inside the block do not end it early.
  Database().RunSql(kGraveSeed);
  Database().RunSql(
      "set term ^ ;\n"
      "execute block as declare i integer = 1; begin\n"
      "  while (i <= 201) do begin\n"
      "    insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN, ALERT_YN)\n"
      "      values (:i, :i, iif(:i = 201, 'roses and lilies', 'roses'), 'n', 'n');\n"
      "    i = i + 1; end end^\n"
      "set term ; ^\n");
  OpenStore();
  TQVGravesFilterForm form(nullptr, &Store());
  auto* note_text = Find<QLineEdit>(form, "edtNoteText1");
  note_text->setText("lilies");
  // One match stays under the limit, so OK closes the dialog without a question.
  EXPECT_TRUE(PressOk(form));
  EXPECT_EQ(dialogs->Count(), 0);

  note_text->setText("roses");
  form.SetModalResult(zin::mrNone);
  dialogs->Answer(zin::mrNo);
  EXPECT_FALSE(PressOk(form));
  EXPECT_EQ(dialogs->LastText(),
            "Doing this search on the notes has 201 records.  This may result in a slow search, "
            "do you wish to continue?");
}

TEST_F(QVGravesFilterFrmTest, AFilterBySectionAndStatusMatchesSqlAndSurvivesSaving) {
  RunDemoFile("10_code_tables.sql");
  RunDemoFile("20_cemeteries.sql");
  RunDemoFile("30_graves.sql");
  OpenStore();
  RegisterFilterForms();
  TGraveInputOptions input;
  input.IsReport = false;
  // The expected count comes from plain SQL, independent of the form. LEVEL2 is stored padded with
  // zeros on the left, while the form is given just "1", so the counts agree only if the form pads
  // the value too.
  const auto expected = Committed(
      "select count(*) from CEMPLOT where CODE = 'OAK' and LEVEL2 = '0000000000001' "
      "and STATUSCODE = 1");
  // Without this check an empty result on both sides would count as a match.
  ASSERT_NE(expected.front(), "0");
  std::string range_sql;
  {
    // The form lives in this block and is gone before the second one is built, so the second
    // cannot take the criteria from the first one's controls.
    std::unique_ptr<QWidget> made(new TQVGravesFilterForm(nullptr, &Store()));
    auto& form = dynamic_cast<TQVGravesFilterForm&>(*made);
    form.ApplyInputOptions(input);
    ChooseCemetery(form, "Oak Hill Cemetery");
    Find<QLineEdit>(form, "cbBeginLevel2")->setText("1");
    Find<QLineEdit>(form, "cbEndLevel2")->setText("1");
    Find<zin::TZinListBoxFilterFrame>(form, "frameStatus")->SetSelectedKeyValues("1");
    TGraveOutputOptions output;
    form.FillOutputOptions(output);
    // Kept beyond the block, to be compared with what the reloaded filter yields.
    range_sql = output.SearchCriteria.CemRangeSQL;
    EXPECT_EQ(std::to_string(output.SearchCriteria.RecordCountIs(&Store())), expected.front());

    // A name the table cannot hold is refused with its limit; nothing is kept.
    Find<zin::TIncCombo>(form, "cbFilter")->setText(QString(61, 'x'));
    form.btnSaveFilterClick();
    EXPECT_EQ(dialogs->LastText(),
              "A filter name can have at most 60 characters; this one has 61.  Please enter a "
              "shorter name.");
    EXPECT_EQ(Find<zin::TIncCombo>(form, "cbFilter")->Items().Count(), 0);

    // The blanks around the name are dropped on saving: the list is searched below for "Oak
    // section 1" without them.
    Find<zin::TIncCombo>(form, "cbFilter")->setText("  Oak section 1 ");
    form.btnSaveFilterClick();
    EXPECT_EQ(dialogs->LastText(), "Filter was successfully saved.");
  }
  TQVGravesFilterForm form(nullptr, &Store());
  form.ApplyInputOptions(input);
  auto* filter = Find<zin::TIncCombo>(form, "cbFilter");
  ASSERT_EQ(filter->IndexOf("Oak section 1"), 0);
  filter->SetItemIndex(0);
  // Setting the index in code closes no drop-down list, so the handler that loads the chosen
  // filter is called by hand.
  form.cbFilterCloseUp();
  TGraveOutputOptions output;
  form.FillOutputOptions(output);
  EXPECT_EQ(output.SearchCriteria.CemRangeSQL, range_sql);
  EXPECT_EQ(output.SearchCriteria.StatusList, "'1'");
  EXPECT_EQ(std::to_string(output.SearchCriteria.RecordCountIs(&Store())), expected.front());

  dialogs->Answer(zin::mrYes);
  form.btnDeleteFilterClick();
  EXPECT_EQ(dialogs->LastText(), "Filter was successfully deleted.");
  // A result of -1 means that no filter is stored under this form class and name.
  EXPECT_EQ(SavedFilterId(Store(), "TQVGravesFilterForm", "Oak section 1"), -1);
  EXPECT_EQ(filter->Items().Count(), 0);
  // A name that is not stored is said to be so; nothing else changes.
  filter->setText("Oak");
  dialogs->Answer(zin::mrYes);
  form.btnDeleteFilterClick();
  EXPECT_EQ(dialogs->LastText(), "There is no saved filter named \"Oak\".");
}

}  // namespace
}  // namespace cem
