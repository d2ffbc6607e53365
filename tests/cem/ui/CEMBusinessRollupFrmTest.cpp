/*
 * Runs the rollup task form base through a small grave form on a seeded database and checks what
 * its delete, save, cancel and back actions leave behind. The fixture writes four graves and opens
 * the store; a test then triggers an action and compares the list selection with the committed
 * rows. GraveTaskForm installs the search and binding services, while RowBoundService only puts
 * rules over the selected row, so the tests change a grave through the store. Questions and errors
 * go to the recording dialogs, where an answer has to be queued before the action that asks. The
 * last tests cover the list that holds open forms and the registration of form classes.
 */
#include "cem/ui/base/CEMBusinessRollupFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <string>

#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListCemPlotViewService.h"
#include "cem/search/CEMListSearch.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/base/QVFormList.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::uitest::Action;

// Four graves of one cemetery, plot ids 1 to 4; two Stone, one Granite, one
// Marble. The database refuses to write the material "Broken" and to delete
// the grave whose maker is "Kept".
constexpr const char* kTaskFormSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'Lot');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1, 'Stone');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2, 'Stone');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000003', '0000000000000', '0000000000000', 3, 'Granite');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000004', '0000000000000', '0000000000000', 4, 'Marble');
create exception E_REFUSED 'the database refused the change';
set term ^ ;
create trigger TEST_REFUSE_MATERIAL for CEMPLOT before update as
begin
  if (new.MEMMATERIAL = 'Broken') then exception E_REFUSED;
end^
create trigger TEST_REFUSE_DELETE for CEMPLOT before delete as
begin
  if (old.MEMMANUFACTURER = 'Kept') then exception E_REFUSED;
end^
set term ; ^
)SQL";

// MakeListForm is registered under this name and SetListFormClassName asks for the same name, so
// both have to use this one constant.
constexpr const char* kListFormClass = "TTestGraveTaskListForm";

// A grave list row that exposes its plot id as its key.
class KeyedGraveRow : public TQVListQvPlot, public zin::IZinExposePK {
  RTL_DECLARE_CLASS(KeyedGraveRow)

 public:
  // The plot id stays the same when the list is read again, so a saved grave can be recognised in
  // the new rows even if its index has changed.
  int ExposedPK() const override { return GetPlotId(); }
};

RTL_IMPLEMENT_CLASS(KeyedGraveRow, TQVListQvPlot)

const TQVListQvPlot& Row(const zin::TCustomModel& row) {
  // A cast to a reference throws std::bad_cast when the row is of another class, so a wrongly set
  // up list fails loudly instead of giving a null row.
  return dynamic_cast<const TQVListQvPlot&>(row);
}

// The table is a child of the form and the form a child of owner, so Qt deletes them along with
// the owner. With a null owner the caller has to delete the form.
QWidget* MakeListForm(QWidget* owner) {
  auto* form = new QWidget(owner);
  auto* list = new QTableView(form);
  list->setObjectName("lvDisplay");
  return form;
}

// The detail shows rules of its own over the selected list row, registered
// with the form's binding manager while it holds them; the record edited is
// the row's grave, reached through the store in the tests.
class RowBoundService : public zin::IZinBoundViewService {
 public:
  // The binder is kept by reference and used again in the destructor, so it has to outlive this
  // service.
  explicit RowBoundService(zin::TZINBindingManager& binder) : binder_(binder) {}
  ~RowBoundService() override { ClearBR(); }
  // Null until a Find has succeeded, and null again after ClearBR.
  zin::TZINBusinessRules* BusinessRules() const override { return rules_.get(); }
  bool Inserting() const override { return false; }
  void SetInserting(bool) override {}
  // The old rules are dropped before the new row is looked at, so at most one set is registered at
  // a time. A null or foreign row therefore returns false with no rules held, rather than leaving
  // those of the row before. The const is cast away because the rules are built from a pointer to
  // a mutable row.
  bool Find(const zin::TCustomModel& data) override {
    ClearBR();
    auto* row = dynamic_cast<TQVListQvPlot*>(const_cast<zin::TCustomModel*>(&data));
    if (row == nullptr) return false;
    rules_ = std::make_unique<TQVListQvPlotBusinessRules>(row);
    binder_.AddBR(rules_.get());
    return true;
  }
  void Insert() override {}
  // Find and the destructor both call this without checking, hence the early return when nothing
  // is held. The binder was given a plain pointer, so the rules have to be taken out of it before
  // reset() destroys them.
  void ClearBR() override {
    if (rules_ == nullptr) return;
    binder_.RemoveBR(rules_.get());
    rules_.reset();
  }

 private:
  zin::TZINBindingManager& binder_;
  std::unique_ptr<TQVListQvPlotBusinessRules> rules_;
};

// A task form over the grave list, sorted by plot id.
class GraveTaskForm : public TCEMBusinessRollupForm {
 public:
  explicit GraveTaskForm(QWidget* parent = nullptr, bool as_secondary_form = false)
      : TCEMBusinessRollupForm(parent, as_secondary_form) {
    setObjectName("GraveTaskForm");
    setWindowTitle("Grave tasks");
    ZINListView().Model().SetColumns({
        {"Plot", 60, Qt::AlignRight | Qt::AlignVCenter, 1,
         [](const zin::TCustomModel& row) { return std::to_string(Row(row).GetPlotId()); },
         "qv_list_cemplot.plot_id", "PlotId"},
        {"Maker", 120, Qt::AlignLeft | Qt::AlignVCenter, 2,
         [](const zin::TCustomModel& row) { return Row(row).GetMemmanufacturerUpper(); },
         "qv_list_cemplot.memmanufacturer_upper", "MemmanufacturerUpper"},
    });
    FormCreate();
    zin::RegisterListFormClass(kListFormClass, MakeListForm);
    // This installs the first set of services. A virtual call made in the base constructor would
    // not reach the override below, since this class is not yet constructed then, so it is called
    // here.
    DoFreeBusinessObjects();
    SetListFormClassName(kListFormClass);
  }

  // Both counters go up on entry. A save the database refuses still counts as a validation and an
  // apply, whereas a declined delete leaves applies at 0.
  int validations = 0;
  int applies = 0;

  // The base validation is not called, so the tests only see that a save asked for validation and
  // how often.
  void ValidateForm() override { ++validations; }

 protected:
  // The base frees the old services first and new ones are set at once, so the form has services
  // again when this returns.
  void DoFreeBusinessObjects() override {
    TCEMBusinessRollupForm::DoFreeBusinessObjects();
    auto search = std::make_unique<TCEMListCemPlotSearch>(nullptr);
    // The pointer is taken before search is moved from. The browse service receives ownership and
    // the list view service works on the same search through the plain pointer.
    TCEMListCemPlotSearch* raw = search.get();
    SetViewService(std::make_unique<CEMBrowseViewService>(
        std::move(search), std::make_unique<TCEMListCemPlotViewService>(raw)));
    SetBindToViewService(std::make_unique<RowBoundService>(Binder()));
  }
  void InternalApplyUpdates() override {
    ++applies;
    TCEMBusinessRollupForm::InternalApplyUpdates();
  }
};

// The main window as a task form sees it: its mode and its first form.
class FakeMainWindow : public zin::IZINBusinessRollupFormContext, public ICEMTaskFormHost {
 public:
  void SetMode(zin::TMode value) override { mode = value; }
  zin::TMode GetMode() const override { return mode; }
  // Cancel and apply only count here and write nothing, so a test can tell a request handed to the
  // main window from one the form carried out itself.
  void CancelUpdatesForTaskForms() override { ++cancels; }
  void ApplyUpdatesForTaskForms() override { ++saves; }
  TCEMBusinessRollupForm* FirstFormInList() const override { return first; }
  void LoadSecondaryFormClassName(const std::string&, const TZinPKInfo&) override {}

  zin::TMode mode = zin::TMode::mViewMode;
  // Not owned: the test keeps the form alive for as long as the window may be asked for it.
  TCEMBusinessRollupForm* first = nullptr;
  int cancels = 0;
  int saves = 0;
};

class CEMBusinessRollupFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(kTaskFormSeed);
    // Both entry classes are named before the store is opened. Grave() relies on the table class,
    // and the list rows expose their key only because KeyedGraveRow is set as the view class.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", KeyedGraveRow::StaticClassInfo());
    OpenStore();
  }

  static int Rows(GraveTaskForm& form) { return form.ZINListView().ItemCount(); }
  static int Selected(GraveTaskForm& form) { return form.ZINListView().SelectedItemIndex(); }
  static int SelectedPlot(GraveTaskForm& form) {
    const zin::TCustomModel* row = form.ZINListView().SelectedData(-1);
    // With no row selected the result is -1, which is no seeded plot id, so a lost selection fails
    // the comparison instead of crashing the test.
    return row == nullptr ? -1 : Row(*row).GetPlotId();
  }
  // Selects the row and shows its record alone, which offers Delete.
  static void OpenRow(GraveTaskForm& form, int row) {
    form.ZINListView().SetSelectedItemIndex(row);
    form.Rollout()->Collapse();
  }
  // The seed gives LEVEL3 the same number as PLOT_ID, padded to 13 digits. Twelve zeros plus "2"
  // make "0000000000002", so this works for one-digit plot ids only.
  TCustomCemplot& Grave(int plot_id) {
    TCustomCemplot* grave = TCustomCemplot_ByPK(Store(), "OAKHILL", "0000000000001",
                                                "000000000000" + std::to_string(plot_id),
                                                "0000000000000", "0000000000000");
    EXPECT_NE(grave, nullptr);
    return *grave;
  }
  Lines Plots() { return Committed("select PLOT_ID from CEMPLOT order by PLOT_ID"); }

  zin::ScopedRecordingDialogs dialogs_;
};

// The count is that of the rows left after the delete. rdNext keeps the old index, because the
// following row moves up into it, but stops at the last row: index 3 with 3 rows left gives 2, and
// index 0 with none left gives -1. rdPrior goes one back but not above row 0, so 2 gives 1 and 0
// gives 0. Without a selection both give -1, while rdFirst gives 0 in every case listed.
TEST(CEMBusinessRollupFrmRules, RowAfterDeleteFollowsTheRepositionChoice) {
  using enum TCEMRepositionOnDelete;
  struct Case {
    TCEMRepositionOnDelete reposition;
    int old_index, count, row;
  };
  constexpr Case kCases[] = {
      // The only row deleted: the list is empty.
      {rdFirst, 0, 0, 0},
      {rdPrior, 0, 0, 0},
      {rdNext, 0, 0, -1},
      // Row 2 of four deleted: three rows remain.
      {rdFirst, 2, 3, 0},
      {rdPrior, 2, 3, 1},
      {rdNext, 2, 3, 2},
      // The last row deleted.
      {rdNext, 3, 3, 2},
      // No row was selected.
      {rdPrior, -1, 3, -1},
      {rdNext, -1, 3, -1},
      {rdFirst, -1, 3, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.reposition)) + " " +
                 std::to_string(c.old_index) + " " + std::to_string(c.count));
    EXPECT_EQ(RowAfterDelete(c.reposition, c.old_index, c.count), c.row);
  }
}

TEST_F(CEMBusinessRollupFrmTest, DeletingTheOnlyRowEmptiesAndExpandsTheList) {
  for (TCEMRepositionOnDelete reposition :
       {TCEMRepositionOnDelete::rdFirst, TCEMRepositionOnDelete::rdPrior,
        TCEMRepositionOnDelete::rdNext}) {
    // Each choice deletes a grave of its own. The enum values have to be 0, 1 and 2 for the plots
    // to be 2, 3 and 4, which leaves only grave 1 for the check after the loop.
    const int plot = 2 + static_cast<int>(reposition);
    SCOPED_TRACE(plot);
    GraveTaskForm form;
    form.SetRepositionOnDelete(reposition);
    form.SetFilter("qv_list_cemplot.plot_id = " + std::to_string(plot));
    ASSERT_EQ(Rows(form), 1);
    OpenRow(form, 0);
    ASSERT_TRUE(Action(form, "actDelete").isVisible());
    // The question is asked inside trigger(), so the answer has to be waiting beforehand.
    dialogs_->Answer(zin::mrYes);
    Action(form, "actDelete").trigger();
    EXPECT_EQ(dialogs_->Count(), 1) << dialogs_->LastText();
    EXPECT_EQ(Rows(form), 0);
    EXPECT_FALSE(form.Rollout()->Collapsed());
    EXPECT_FALSE(Action(form, "actDelete").isVisible());
    // The recorder is shared by all three rounds, and each expects a count of exactly 1.
    dialogs_->Clear();
  }
  EXPECT_EQ(Plots(), (Lines{"1"}));
}

TEST_F(CEMBusinessRollupFrmTest, ADeleteSelectsTheRowTheRepositionChoiceNames) {
  GraveTaskForm form;
  ASSERT_EQ(Rows(form), 4);
  // The last row: rdNext goes to the new last row.
  form.SetRepositionOnDelete(TCEMRepositionOnDelete::rdNext);
  OpenRow(form, 3);
  dialogs_->Answer(zin::mrYes);
  Action(form, "actDelete").trigger();
  EXPECT_EQ(Rows(form), 3);
  // Index 3 was deleted and three rows remain, so the selection is capped at index 2, which is
  // plot 3.
  EXPECT_EQ(Selected(form), 2);
  EXPECT_EQ(SelectedPlot(form), 3);
  // A middle row: rdPrior goes to the row before it.
  form.SetRepositionOnDelete(TCEMRepositionOnDelete::rdPrior);
  // The list now holds plots 1, 2 and 3, so row 1 is plot 2 and the row before it is plot 1.
  OpenRow(form, 1);
  dialogs_->Answer(zin::mrYes);
  Action(form, "actDelete").trigger();
  EXPECT_EQ(Selected(form), 0);
  EXPECT_EQ(SelectedPlot(form), 1);
  EXPECT_EQ(Plots(), (Lines{"1", "3"}));
}

TEST_F(CEMBusinessRollupFrmTest, AnsweringNoToTheDeleteQuestionChangesNothing) {
  GraveTaskForm form;
  OpenRow(form, 1);
  dialogs_->Answer(zin::mrNo);
  Action(form, "actDelete").trigger();
  ASSERT_EQ(dialogs_->Count(), 1);
  // The answer is taken before anything is written: not even an attempt to apply was made.
  EXPECT_EQ(form.applies, 0);
  EXPECT_EQ(Rows(form), 4);
  EXPECT_EQ(Selected(form), 1);
  EXPECT_TRUE(form.Rollout()->Collapsed());
  EXPECT_EQ(Plots(), (Lines{"1", "2", "3", "4"}));
}

TEST_F(CEMBusinessRollupFrmTest, ADeleteTheDatabaseRefusesIsReportedAndUndone) {
  // This makes the delete trigger refuse grave 3. The update itself goes through, since the update
  // trigger looks at the material only.
  Database().RunSql("update CEMPLOT set MEMMANUFACTURER = 'Kept' where PLOT_ID = 3;");
  GraveTaskForm form;
  OpenRow(form, 2);
  dialogs_->Answer(zin::mrYes);
  Action(form, "actDelete").trigger();
  // Two dialogs: the question that was answered with Yes, then the error.
  ASSERT_EQ(dialogs_->Count(), 2);
  EXPECT_NE(dialogs_->LastText().find("the database refused the change"), std::string::npos)
      << dialogs_->LastText();
  EXPECT_EQ(Plots(), (Lines{"1", "2", "3", "4"}));
  // The delete was dropped from the store: a later save writes nothing of it.
  Store().ApplyUpdates();
  EXPECT_EQ(Plots(), (Lines{"1", "2", "3", "4"}));
  EXPECT_EQ(Rows(form), 4);
  EXPECT_EQ(SelectedPlot(form), 3);
}

TEST_F(CEMBusinessRollupFrmTest, ASavedRecordIsFoundAgainByItsKeyOrTheFirstRowIsShown) {
  GraveTaskForm form;
  // The view compares the upper-cased maker, so 'STONE' matches graves 1 and 2, which were seeded
  // as 'Stone'.
  form.SetFilter("qv_list_cemplot.memmanufacturer_upper = 'STONE'");
  ASSERT_EQ(Rows(form), 2);

  // A change that keeps the grave in the search: the same record again.
  OpenRow(form, 1);
  Action(form, "actEdit").trigger();
  // The bound service holds rules over the list row only, so the edit is made on the store's
  // grave, which the save then writes.
  Grave(2).SetMemmaterial("Polished");
  Action(form, "actSave").trigger();
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(SelectedPlot(form), 2);

  // A change that takes it out of the search: the warning, then row 0.
  Action(form, "actEdit").trigger();
  // The upper-cased maker becomes GRANITE and no longer meets the filter, so the reloaded list
  // cannot contain plot 2.
  Grave(2).SetMemmanufacturer("Granite");
  Action(form, "actSave").trigger();
  EXPECT_EQ(dialogs_->LastText(),
            "The record that was just saved is no longer within the search results for this "
            "page. The first record for this page will be displayed instead.");
  EXPECT_EQ(Rows(form), 1);
  EXPECT_EQ(Selected(form), 0);
  EXPECT_EQ(SelectedPlot(form), 1);
  EXPECT_EQ(Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = 2"), Lines{"Granite"});

  // Cancelling never warns, whatever the list shows afterwards.
  dialogs_->Clear();
  Action(form, "actEdit").trigger();
  // Grave 1 is the last one matching the filter. Changing it behind the form's back means the
  // reload after the cancel finds no row, which also has to switch off Edit and Delete.
  Database().RunSql("update CEMPLOT set MEMMANUFACTURER = 'Slate' where PLOT_ID = 1;");
  Action(form, "actCancel").trigger();
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(Rows(form), 0);
  EXPECT_FALSE(Action(form, "actEdit").isEnabled());
  EXPECT_FALSE(Action(form, "actDelete").isEnabled());
}

TEST_F(CEMBusinessRollupFrmTest, AFailedSaveKeepsTheEditsAndTheNextSaveValidatesAgain) {
  GraveTaskForm form;
  OpenRow(form, 1);
  Action(form, "actEdit").trigger();
  EXPECT_TRUE(form.InEditMode());
  Grave(2).SetMemmaterial("Broken");
  Action(form, "actSave").trigger();
  EXPECT_NE(dialogs_->LastText().find("the database refused the change"), std::string::npos)
      << dialogs_->LastText();
  EXPECT_TRUE(form.InEditMode());
  EXPECT_EQ(form.Mode(), zin::TMode::mEditMode);
  EXPECT_TRUE(Action(form, "actSave").isEnabled());
  EXPECT_EQ(form.validations, 1);
  // The store keeps the refused value for correction, while the next check shows that the database
  // has not taken it.
  EXPECT_EQ(Grave(2).GetMemmaterial(), "Broken");
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where MEMMATERIAL = 'Broken'"), Lines{"0"});

  Grave(2).SetMemmaterial("Mended");
  Action(form, "actSave").trigger();
  // The second save validates anew: the corrected values have not been checked by the first one.
  EXPECT_EQ(form.validations, 2);
  EXPECT_FALSE(form.InEditMode());
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  EXPECT_EQ(Committed("select MEMMATERIAL from CEMPLOT where PLOT_ID = 2"), Lines{"Mended"});
}

TEST_F(CEMBusinessRollupFrmTest, ASecondaryFormShowsOneRecordGreyedAndGoesBack) {
  // Declared before the forms, so it is destroyed after them; the secondary form holds its
  // address.
  FakeMainWindow main_window;
  GraveTaskForm first;
  main_window.first = &first;
  main_window.mode = zin::TMode::mEditMode;
  GraveTaskForm form(nullptr, true);
  form.SetMainForm(&main_window);
  // The key info carries a condition on the view, which narrows the list to the single row of plot
  // 3.
  form.DisplayAsSecondary(TZinPKInfo("qv_list_cemplot.plot_id = 3"));

  EXPECT_EQ(Rows(form), 1);
  EXPECT_EQ(SelectedPlot(form), 3);
  EXPECT_TRUE(form.Rollout()->Collapsed());
  // Opened while the form below was being edited: editable at once.
  EXPECT_TRUE(form.InEditMode());
  EXPECT_EQ(main_window.mode, zin::TMode::mEditMode);
  EXPECT_EQ(Action(form, "actCancel").text(), "&Back");
  EXPECT_FALSE(form.Rollout()->isEnabled());
  EXPECT_EQ(form.Rollout()->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(form.Rollout()->Caption(), "Click 'Back' button to return to Grave tasks");
  EXPECT_EQ(form.Rollout()->Header()->text(),
            "Click 'Save' or 'Back' button to return to Grave tasks");

  // Save hands over to the main window, which saves every stacked form.
  Action(form, "actSave").trigger();
  EXPECT_EQ(main_window.saves, 1);
  EXPECT_EQ(form.applies, 0);

  // After a failed stacked save the form is editable again as the mode says.
  form.ReloadAfterErrorAsSecondaryForm();
  EXPECT_TRUE(Action(form, "actSave").isEnabled());
  EXPECT_FALSE(form.Rollout()->isEnabled());
}

TEST_F(CEMBusinessRollupFrmTest, TheFormListHoldsTaskFormsAndReleasesThemLastFirst) {
  TQVFormList list;
  // Created without a parent, since the list is what releases them.
  auto* first = new GraveTaskForm;
  auto* second = new GraveTaskForm(nullptr, true);
  second->setObjectName("SecondForm");
  QWidget plain;
  EXPECT_EQ(list.Add(first), 0);
  // A plain widget is refused with -1 and takes up no place, so the next form gets index 1.
  EXPECT_EQ(list.Add(&plain), -1);
  EXPECT_EQ(list.Add(second), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(1), second);
  // The separator follows each name, the last one included.
  EXPECT_EQ(list.ToString(), "GraveTaskForm, SecondForm, ");
  EXPECT_THROW(list.Items(2), rtl::EListError);

  // A QPointer turns null when its object is destroyed, which shows the deletion without touching
  // a dead form.
  QPointer<GraveTaskForm> first_alive(first);
  QPointer<GraveTaskForm> second_alive(second);
  list.FreeAllButFirstForm();
  EXPECT_EQ(list.Count(), 1);
  // The count drops at once, but a deferred delete waits for an event loop. None runs in the test,
  // so the events are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second_alive.isNull());
  EXPECT_FALSE(first_alive.isNull());
  list.FreeAllForms();
  EXPECT_EQ(list.Count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first_alive.isNull());
}

TEST_F(CEMBusinessRollupFrmTest, ARegisteredTaskFormIsMadeAsTaskOrAsSecondaryForm) {
  RegisterTaskFormClass<GraveTaskForm>("TTestGraveTaskForm");
  QWidget owner;
  auto* task = zin::GetFormClass("TTestGraveTaskForm").create(&owner);
  auto* secondary = CreateAsSecondaryForm("TTestGraveTaskForm", &owner);
  // Unregistering comes before the ASSERT, which would leave the test on failure and keep the name
  // registered for later tests. The last two checks also need it gone.
  UnregisterTaskFormClass("TTestGraveTaskForm");
  ASSERT_NE(dynamic_cast<GraveTaskForm*>(task), nullptr);
  EXPECT_FALSE(dynamic_cast<GraveTaskForm*>(task)->DisplayedAsSecondaryForm());
  EXPECT_TRUE(secondary->DisplayedAsSecondaryForm());
  EXPECT_EQ(secondary->parentWidget(), &owner);
  EXPECT_THROW(CreateAsSecondaryForm("TTestGraveTaskForm", &owner), zin::EClassNotFound);
  EXPECT_EQ(zin::FindFormClass("TTestGraveTaskForm"), nullptr);
}

}  // namespace
}  // namespace cem
