// The main window's stack of task forms: a secondary form over the primary
// one for one record, refused while one is open, and Save or Back of the
// stack, on small grave task forms over a fresh database.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/search/CEMListCemPlotViewService.h"
#include "cem/search/CEMListSearch.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "cem/ui/base/QVFormList.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "desktop/QVMainFrm.h"

namespace cem {
namespace {

using zin::uitest::Action;

// Fills a database with two graves and a trigger that refuses the material Broken, then takes the
// main window's form list through opening, Back and Save. SetUp loads the primary form, and a test
// puts the secondary one over it with OpenSecondary. Edits are made on the grave object in the
// store, while Edit, Save and Back are triggered as the form's own actions. The results are read
// from three sides: the form list with its workspace label, the store's objects, and the rows in
// the database.
constexpr const char* kGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'Lot');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1, 'Stone');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2, 'Granite');
create exception E_REFUSED 'the database refused the change';
set term ^ ;
create trigger TEST_REFUSE_MATERIAL for CEMPLOT before update as
begin
  if (new.MEMMATERIAL = 'Broken') then exception E_REFUSED;
end^
set term ; ^
)SQL";

constexpr const char* kListFormClass = "TTestStackListForm";

// A cast to a reference throws for a row of another class, so a wrong model shows up at once.
const TQVListQvPlot& Row(const zin::TCustomModel& row) {
  return dynamic_cast<const TQVListQvPlot&>(row);
}

// The parent links make Qt delete the table with the form and the form with its owner.
QWidget* MakeListForm(QWidget* owner) {
  auto* form = new QWidget(owner);
  (new QTableView(form))->setObjectName("lvDisplay");
  return form;
}

// A detail without rules of its own: the tests edit the grave through the
// store, so nothing is bound.
class NoDetailService : public zin::IZinBoundViewService {
 public:
  zin::TZINBusinessRules* BusinessRules() const override { return nullptr; }
  bool Inserting() const override { return false; }
  void SetInserting(bool) override {}
  // Answers true without looking anything up, as there is no detail that could be missing.
  bool Find(const zin::TCustomModel&) override { return true; }
  void Insert() override {}
  void ClearBR() override {}
};

// A task form over the grave list with the caption it is given.
class StackTaskForm : public TCEMBusinessRollupForm {
 public:
  // The caption serves as object name and window title alike, and the title is what the tests read
  // back from the window.
  StackTaskForm(QWidget* parent, bool as_secondary_form, const char* caption)
      : TCEMBusinessRollupForm(parent, as_secondary_form) {
    setObjectName(caption);
    setWindowTitle(caption);
    ZINListView().Model().SetColumns({
        {"Plot", 60, Qt::AlignRight | Qt::AlignVCenter, 1,
         [](const zin::TCustomModel& row) { return std::to_string(Row(row).GetPlotId()); },
         "qv_list_cemplot.plot_id", "PlotId"},
    });
    FormCreate();
    zin::RegisterListFormClass(kListFormClass, MakeListForm);
    // Called here to install the first set of services. The object is already a StackTaskForm at
    // this point, so the override below runs, not just the base version.
    DoFreeBusinessObjects();
    SetListFormClassName(kListFormClass);
  }

 protected:
  // Does more than its name says: after the base class has done its part, it sets a new view
  // service and a new detail service, so the form has both again after each call.
  void DoFreeBusinessObjects() override {
    TCEMBusinessRollupForm::DoFreeBusinessObjects();
    auto search = std::make_unique<TCEMListCemPlotSearch>(nullptr);
    // Taken before the move, which leaves search empty. The order in which the two arguments below
    // are evaluated is not fixed, so search.get() could not be written there.
    TCEMListCemPlotSearch* raw = search.get();
    SetViewService(std::make_unique<CEMBrowseViewService>(
        std::move(search), std::make_unique<TCEMListCemPlotViewService>(raw)));
    SetBindToViewService(std::make_unique<NoDetailService>());
  }
};

// Differs from the next class only in its caption, which lets the tests tell from a label or
// message which form of the stack is meant.
class GravesTask : public StackTaskForm {
 public:
  GravesTask(QWidget* parent, bool as_secondary)
      : StackTaskForm(parent, as_secondary, "Manage Graves") {}
};

class OneGraveTask : public StackTaskForm {
 public:
  OneGraveTask(QWidget* parent, bool as_secondary) : StackTaskForm(parent, as_secondary, "Grave") {}
};

// The window with its save errors recorded instead of shown.
class RecordingMainForm : public zin::TQVMainForm {
 public:
  std::vector<std::string> save_errors;

 protected:
  // The bar keeps the two texts apart, so a test can check the user's sentence as a prefix and
  // look for the database's message behind it.
  void ShowSaveError(const std::string& user_text, const std::string& system_text) override {
    save_errors.push_back(user_text + " | " + system_text);
  }
};

class QVMainFrmStackTest : public LookupStoreTest {
 protected:
  // The order matters: the script only adds rows, an exception and a trigger, so the base set-up
  // has to come first. The entry classes are chosen before the store opens, and the task classes
  // are registered before the window loads one by name.
  void SetUp() override {
    LookupStoreTest::SetUp();
    zin::InitializeOptionFiles();
    Database().RunSql(kGraves);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    OpenStore();
    RegisterTaskFormClass<GravesTask>("TQVTestGravesTask");
    RegisterTaskFormClass<OneGraveTask>("TQVTestGraveTask");
    window_ = std::make_unique<RecordingMainForm>();
    window_->LoadFormClassName("TQVTestGravesTask", false);
    // Lets work posted while the form was loading finish before a test looks at the window.
    QCoreApplication::processEvents();
  }
  // The window and its pending deletes go first, while the form classes, the option files and the
  // store are still there.
  void TearDown() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UnregisterTaskFormClass("TQVTestGravesTask");
    UnregisterTaskFormClass("TQVTestGraveTask");
    zin::FinalizeOptionFiles();
    LookupStoreTest::TearDown();
  }
  // Asks for the grave with plot_id 2, the one the save tests change. When a secondary form is
  // already open, the exception passes through to the caller.
  void OpenSecondary() {
    window_->LoadSecondaryFormClassName("TQVTestGraveTask",
                                        TZinPKInfo("qv_list_cemplot.plot_id = 2"));
    QCoreApplication::processEvents();
  }
  std::string Workspace() {
    return window_->findChild<QLabel*>("pnlWorkspace")->text().toStdString();
  }
  // Finds a grave by its five level keys. In the script LEVEL3 is the plot number padded with
  // zeros, so 2 becomes 0000000000002; the fixed padding suits one-digit numbers only. The result
  // is the store's own object, so a setter called on it is an edit waiting to be saved.
  TCustomCemplot& Grave(int plot_id) {
    TCustomCemplot* grave = TCustomCemplot_ByPK(Store(), "OAKHILL", "0000000000001",
                                                "000000000000" + std::to_string(plot_id),
                                                "0000000000000", "0000000000000");
    EXPECT_NE(grave, nullptr);
    return *grave;
  }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
  std::unique_ptr<RecordingMainForm> window_;
};

TEST_F(QVMainFrmStackTest, ASecondFormOverTheFirstIsRefusedAndTheStackStays) {
  ASSERT_EQ(window_->FormList().Count(), 1);
  OpenSecondary();
  ASSERT_EQ(window_->FormList().Count(), 2);
  QWidget* secondary = window_->TaskForm();
  // The form on top of the stack is the last in the list, and it is the one the window hosts.
  EXPECT_EQ(secondary, window_->FormList().Items(1));
  EXPECT_EQ(Workspace(), "Grave");
  EXPECT_TRUE(window_->GetSecondaryFormsLoaded());
  // Both forms of the stack work in the window's context and save through its store.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(window_->FormList().Items(i)->Context(), window_->Context());
    EXPECT_EQ(&window_->FormList().Items(i)->Store(), &Store());
  }

  try {
    OpenSecondary();
    // Reached only if nothing was thrown.
    FAIL() << "a second secondary form was opened";
  } catch (const zin::EZinDetailedException& e) {
    EXPECT_EQ(e.SimpleMessage(),
              "Cannot have more than one secondary form loaded, please save or back to return "
              "to the prior form");
    EXPECT_EQ(e.DetailedMessage(), "Primary form: Manage Graves\r\nSecondary form: Grave");
  }
  // The refusal must come before anything changes: the same two forms, the same one on top, the
  // same label.
  EXPECT_EQ(window_->FormList().Count(), 2);
  EXPECT_EQ(window_->TaskForm(), secondary);
  EXPECT_EQ(Workspace(), "Grave");
}

TEST_F(QVMainFrmStackTest, BackReleasesTheSecondaryFormAndHostsThePrimaryAgain) {
  auto* primary = window_->FirstFormInList();
  OpenSecondary();
  // A QPointer turns null when its widget is destroyed, so the test can wait for the release
  // without touching a deleted object.
  QPointer<QWidget> secondary = window_->TaskForm();
  Action(*secondary, "actCancel").trigger();  // Back

  // Released once the handler returned to the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return secondary.isNull(); }, 2000));
  EXPECT_EQ(window_->FormList().Count(), 1);
  EXPECT_EQ(window_->TaskForm(), primary);
  EXPECT_EQ(Workspace(), "Manage Graves");
  EXPECT_EQ(window_->Mode(), zin::TMode::mViewMode);
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(QVMainFrmStackTest, SaveOfTheSecondaryFormWritesTheStackAndReturns) {
  OpenSecondary();
  auto* secondary = dynamic_cast<TCEMBusinessRollupForm*>(window_->TaskForm());
  ASSERT_NE(secondary, nullptr);
  Action(*secondary, "actEdit").trigger();
  ASSERT_TRUE(secondary->InEditMode());
  // Changes the object in the store and no control of the form, so the save has to pick the edit
  // up from the store.
  Grave(2).SetMemmaterial("Slate");
  Action(*secondary, "actSave").trigger();
  // Completes the release of the closed form before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Asks the database by SQL, since the store's object would show Slate even if nothing had been
  // written.
  EXPECT_EQ(Committed("select MEMMATERIAL from CEMPLOT where PLOT_ID = 2"),
            std::vector<std::string>{"Slate"});
  EXPECT_EQ(window_->FormList().Count(), 1);
  EXPECT_EQ(Workspace(), "Manage Graves");
  EXPECT_TRUE(window_->save_errors.empty());
}

// Dropping every edit because the database refused one would lose the
// person's work: the stack stays, editable, with the edits in place.
TEST_F(QVMainFrmStackTest, AStoreThatRefusesTheSaveKeepsTheStackAndItsEdits) {
  OpenSecondary();
  auto* secondary = dynamic_cast<TCEMBusinessRollupForm*>(window_->TaskForm());
  ASSERT_NE(secondary, nullptr);
  Action(*secondary, "actEdit").trigger();
  // The value the trigger refuses, so the failure comes from the database during the save and not
  // from a check in the form.
  Grave(2).SetMemmaterial("Broken");
  Action(*secondary, "actSave").trigger();

  ASSERT_EQ(window_->save_errors.size(), 1u);
  // rfind with start 0 can match only at the very beginning, so a result of 0 means the text
  // starts with this sentence.
  EXPECT_EQ(
      window_->save_errors[0].rfind("An error occurred while saving changes on Grave, and any "
                                    "changes have not been saved. | ",
                                    0),
      0u)
      << window_->save_errors[0];
  EXPECT_NE(window_->save_errors[0].find("the database refused the change"), std::string::npos);
  EXPECT_EQ(window_->FormList().Count(), 2);
  EXPECT_EQ(window_->TaskForm(), secondary);
  EXPECT_TRUE(secondary->InEditMode());
  // Read together with the next check: the store still holds the refused value while no row in the
  // database has it.
  EXPECT_EQ(Grave(2).GetMemmaterial(), "Broken");
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where MEMMATERIAL = 'Broken'"),
            std::vector<std::string>{"0"});

  // No second Edit is triggered: the form is still in edit mode, so correcting the value and
  // saving again is enough to write the row and close the secondary form.
  Grave(2).SetMemmaterial("Mended");
  Action(*secondary, "actSave").trigger();
  EXPECT_EQ(Committed("select MEMMATERIAL from CEMPLOT where PLOT_ID = 2"),
            std::vector<std::string>{"Mended"});
  EXPECT_EQ(window_->FormList().Count(), 1);
}

}  // namespace
}  // namespace cem
