// The deed page: certificate number proposals from the options' counter,
// the counter after a save, numbers another workstation saved first, the
// check number's keys and the owner reload.
#include "cem/ui/graves/QVMGWDeedFrme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {
namespace deed_frame_test {

// The grid utilities of the notes grids set the process-wide delete
// question; a test gives the one it found back.
class ScopedDeleteConfirmation {
 public:
  ScopedDeleteConfirmation() : found_(zin::GridDeleteConfirmation()) {}
  ~ScopedDeleteConfirmation() { zin::SetGridDeleteConfirmation(found_); }
  ScopedDeleteConfirmation(const ScopedDeleteConfirmation&) = delete;
  ScopedDeleteConfirmation& operator=(const ScopedDeleteConfirmation&) = delete;

 private:
  std::string found_;
};

// Stands in for the workspace around the frame. Changing views does nothing and captions are
// empty; what it does tell a caller is the mode, which starts as add mode like the rules
// AddGrave() makes.
class FakeViews : public IQVWorkspaceViews {
 public:
  std::string StepCaption(int) const override { return {}; }
  void SwitchToView(int) override {}
  TMode Mode() const override { return mode; }
  TMode mode = TMode::mAddMode;
};

class QVMGWDeedFrmeTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // With the format D-# and the generator at 41, the first proposal is D-41. The expected
    // numbers and counters of the tests below all start from this pair.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME,"
        " LEVEL5NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row', 'Lot', 'Space');"
        "update QV_OPTIONS set AUTOINCREMENTDEED = 'y', DEEDNUMBERFORMAT = 'D-#';"
        "set generator qv_certificate_ids to 41;");
    previous_views_ = SetWorkspaceViews(&views_);
  }
  void TearDown() override {
    // The rules keep a pointer to a grave in the store's cache, so they go before the base class
    // tears down.
    rules_.reset();
    SetWorkspaceViews(previous_views_);
    // The storage is reached through a global and may be null here. Its save callbacks are cleared
    // while module_ still exists, since the fixture's members are destroyed after TearDown()
    // returns.
    if (CemStorage() != nullptr) {
      CemStorage()->SetOnBeforeApplyUpdates(nullptr);
      CemStorage()->SetOnAfterApplyUpdates(nullptr);
      CemStorage()->SetOnApplyUpdatesFailed(nullptr);
    }
    LookupStoreTest::TearDown();
  }
  // The data module numbers the new deeds of a save.
  TStorage& Open() {
    module_.SetUseIBEvents(false);
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_.AssignConnectionString(params);
    // The entry classes are registered before the store opens, so that rows come as the desktop's
    // classes; AddGrave() relies on getting a TCEMGrave.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    UseEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
    UseEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
    return OpenStore();
  }
  // A deed of OAK with the certificate, held by a grave at A/<row>/-/3 (SQL,
  // as another workstation would have saved it).
  void StoreDeed(const std::string& certificate, int row, int id) {
    // The id keeps stored deeds apart: id 1 gives deed number 901 and the value 501 for both
    // CEMDEED_ID and PLOT_ID. Two deeds in one test therefore need different ids.
    const std::string deed = zin::SqlQuote(PackDeedNbr(std::to_string(900 + id)));
    auto level = [](const std::string& text) {
      return zin::SqlQuote(TCEMGraveUtils::PackCemLevel(text));
    };
    Database().RunSql(
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CEMDEED_ID) values ('OAK', " +
        deed + ", " + zin::SqlQuote(PackCertificateNbr(certificate)) + ", " +
        std::to_string(500 + id) +
        ");"
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, PLOT_ID)"
        " values ('OAK', 'Oakwood', " +
        level("A") + ", " + level(std::to_string(row)) + ", " + level("") + ", " + level("3") +
        ", " + deed + ", " + std::to_string(500 + id) + ");");
  }
  // A step of 0 reads the generator without moving it, so checking the counter does not change it.
  int Counter() { return Store().GenID("qv_certificate_ids", 0); }
  // A new grave of OAK at B/1/-/1, bound to the frame in add mode.
  TCEMGraveBusinessRules& AddGrave(TQVMGWDeedFrme& frame) {
    grave_ = RuleRow<TCEMGrave>(CemplotCache(Store())->Add());
    grave_->SetCode("OAK");
    grave_->SetLevelStr(2, "B");
    grave_->SetLevelStr(3, "1");
    grave_->SetLevelStr(5, "1");
    grave_->DataInitialized();
    // The rules are made once the grave has its address. The frame gets them twice, for display
    // and for binding, and UpdateAll() then fills the controls; a proposal is asked for after
    // that.
    rules_ = std::make_unique<TCEMGraveBusinessRules>(grave_);
    rules_->SetMode(TMode::mAddMode);
    frame.DisplayData(rules_.get());
    frame.SetBusinessRules(rules_.get());
    rules_->Publisher().UpdateAll();
    return *rules_;
  }
  // The workspace's save: rules, before-apply step, apply, after-save step.
  void Save(TQVMGWDeedFrme& frame) {
    FillBlankTexts(*grave_);
    rules_->Save();
    // This step comes before the apply because it deals with a certificate number that was taken
    // meanwhile: a proposal is drawn again, a typed number is refused with an exception. After the
    // apply it would be too late for either.
    frame.InternalApplyUpdates("OAK", grave_->PossibleOrphanedDeedNbr(),
                               grave_->CheckForOrhanedDeed());
    // The apply frees the grave: the rules go first, as the workspace's do.
    frame.SetBusinessRules(nullptr);
    frame.DisplayData(nullptr);
    rules_.reset();
    // From here on grave_ points at a freed row, so a test must read the database or the frame
    // after Save(), not the grave.
    Store().ApplyUpdates();
    frame.SaveDeedNumber();
  }
  std::vector<std::string> StoredCertificates() {
    return Committed("select CERTIFICATENBR from CEMDEED order by CERTIFICATENBR");
  }
  static QLineEdit& Certificate(TQVMGWDeedFrme& frame) {
    return zin::uitest::Child<QLineEdit>(frame, "edtCertificateNbrStr");
  }
  // Unbinds the frame while the rules still exist. Frames are locals of a test and may outlive a
  // reset of rules_; after Save() the frame is already unbound and this just repeats it.
  void TearDownFrame(TQVMGWDeedFrme& frame) { frame.SetBusinessRules(nullptr); }

  // Being the first member, it is destroyed last and puts the question back after the other
  // members are gone.
  ScopedDeleteConfirmation delete_confirmation_;
  TCEMDataModule module_;
  FakeViews views_;
  IQVWorkspaceViews* previous_views_ = nullptr;
  TCEMGrave* grave_ = nullptr;
  std::unique_ptr<TCEMGraveBusinessRules> rules_;
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
};

// The counter stands at 41, but D-41 is stored, so the proposal moves on to D-42 and the counter
// to 42. Saving uses that number up and leaves 43, one step and not two.
TEST_F(QVMGWDeedFrmeTest, ProposalSkipsTakenNumbersAndTheSaveUsesTheCounterOnce) {
  Open();
  StoreDeed("D-41", 7, 1);
  TQVMGWDeedFrme frame(nullptr, Store());
  AddGrave(frame);
  frame.DefaultDeedNumber();
  EXPECT_EQ(Certificate(frame).text(), "D-42");
  EXPECT_EQ(grave_->GetCertificateNbrStr(), "D-42") << "the grave takes the proposal at once";
  EXPECT_EQ(Counter(), 42) << "one taken number skipped";

  Save(frame);
  EXPECT_EQ(Counter(), 43) << "the saved proposal uses the counter";
  EXPECT_EQ(StoredCertificates(),
            (std::vector<std::string>{PackCertificateNbr("D-41"), PackCertificateNbr("D-42")}));
  TearDownFrame(frame);
}

TEST_F(QVMGWDeedFrmeTest, AnEditedProposalLeavesTheCounterAlone) {
  Open();
  TQVMGWDeedFrme frame(nullptr, Store());
  AddGrave(frame);
  frame.DefaultDeedNumber();
  ASSERT_EQ(Certificate(frame).text(), "D-41");
  Certificate(frame).setText("D-41A");
  // Carries the typed text from the control into the grave. D-41A then differs from the proposed
  // D-41, so the save must not use up number 41.
  frame.BindPropAndValidate(&Certificate(frame));
  Save(frame);
  EXPECT_EQ(Counter(), 41);
  EXPECT_EQ(StoredCertificates(), std::vector<std::string>{PackCertificateNbr("D-41A")});
  TearDownFrame(frame);
}

// Two workstations showed the same proposal; the one that saves second gets
// the next free number instead of a refusal.
TEST_F(QVMGWDeedFrmeTest, AProposalSavedElsewhereMeanwhileIsDrawnAgainAtSave) {
  Open();
  TQVMGWDeedFrme frame(nullptr, Store());
  AddGrave(frame);
  frame.DefaultDeedNumber();
  ASSERT_EQ(Certificate(frame).text(), "D-41");
  StoreDeed("D-41", 7, 1);
  Save(frame);
  EXPECT_EQ(Certificate(frame).text(), "D-42");
  EXPECT_EQ(StoredCertificates(),
            (std::vector<std::string>{PackCertificateNbr("D-41"), PackCertificateNbr("D-42")}));
  // The counter passes the taken 41, the saved proposal uses 42, and 43 is next.
  EXPECT_EQ(Counter(), 43);
  TearDownFrame(frame);
}

TEST_F(QVMGWDeedFrmeTest, ATypedNumberSavedElsewhereStopsTheSaveNamingItsGrave) {
  Open();
  TQVMGWDeedFrme frame(nullptr, Store());
  AddGrave(frame);
  Certificate(frame).setText("77");
  frame.BindPropAndValidate(&Certificate(frame));
  ASSERT_EQ(grave_->GetCertificateNbrStr(), "77");
  StoreDeed("77", 9, 1);
  // The first steps of Save() are repeated by hand, because the refusal has to be caught before
  // anything is applied.
  FillBlankTexts(*grave_);
  rules_->Save();
  try {
    frame.InternalApplyUpdates("OAK", "", false);
    ADD_FAILURE() << "the taken number was not refused";
  } catch (const zin::rules::EValidationException& e) {
    // The other grave was stored at section A, row 9, so the message must name that address and
    // not the grave being added.
    EXPECT_NE(std::string(e.what()).find("is already used by grave Oakwood-A-9"), std::string::npos)
        << e.what();
  }
  TearDownFrame(frame);
  rules_.reset();
  // Drops the refused grave that is still pending, so the check below finds just the other
  // workstation's certificate. The rules were freed first because they point at that grave.
  Store().CancelUpdates();
  EXPECT_EQ(StoredCertificates(), std::vector<std::string>{PackCertificateNbr("77")});
  EXPECT_EQ(Counter(), 41);
  TearDownFrame(frame);
}

TEST_F(QVMGWDeedFrmeTest, TheButtonAsksBeforeReplacingAndNeedsAutomaticNumbering) {
  Open();
  {
    TQVMGWDeedFrme frame(nullptr, Store());
    AddGrave(frame);
    QAction& button = zin::uitest::Action(frame, "actCertificateNbr");
    EXPECT_TRUE(button.isEnabled());
    Certificate(frame).setText("5");
    // The answer is set before the trigger because the question is asked and answered inside it.
    // No must leave the typed 5 alone; Yes replaces it with D-41.
    dialogs_->Answer(zin::mrNo);
    button.trigger();
    EXPECT_EQ(dialogs_->LastText(), TQVMGWDeedFrme::kReplaceDeedQuestion);
    EXPECT_EQ(Certificate(frame).text(), "5");
    dialogs_->Answer(zin::mrYes);
    button.trigger();
    EXPECT_EQ(Certificate(frame).text(), "D-41");
    TearDownFrame(frame);
  }
  rules_.reset();
  Store().CancelUpdates();
  Database().RunSql("update QV_OPTIONS set AUTOINCREMENTDEED = 'n';");
  // The option was changed by SQL, past the store, so the models it holds are cleared before a
  // second frame is built on it.
  Store().ClearModels();
  TQVMGWDeedFrme frame(nullptr, Store());
  AddGrave(frame);
  EXPECT_FALSE(zin::uitest::Action(frame, "actCertificateNbr").isEnabled());
  Certificate(frame).setText("5");
  frame.DefaultDeedNumber();
  EXPECT_EQ(Certificate(frame).text(), "5") << "no proposal without automatic numbering";
  EXPECT_EQ(frame.DefaultedDeedNbr(), "");
  TearDownFrame(frame);
}

TEST_F(QVMGWDeedFrmeTest, CheckNumberTakesDigitsAndOwnerChangesReloadTheOwners) {
  Open();
  TQVMGWDeedFrme frame(nullptr, Store());
  QLineEdit& check = zin::uitest::Child<QLineEdit>(frame, "edtCheckNbrStr");
  // The keys are sent one by one, and the letter and the hyphen are dropped: 1a2-3 leaves 123.
  // Backspace is no digit either but must still get through, or the number could not be corrected.
  QTest::keyClicks(&check, "1a2-3");
  EXPECT_EQ(check.text(), "123");
  QTest::keyClick(&check, Qt::Key_Backspace);
  EXPECT_EQ(check.text(), "12");

  int reloads = 0;
  frame.SetOnReloadOwners([&] { ++reloads; });
  rtl::TStringList changes;
  changes.Add("DeedNotesStr");
  frame.UpdateControls(&changes);
  EXPECT_EQ(reloads, 0);
  // The list now holds both names, and the owners are reloaded once: the notes entry adds nothing,
  // the OwnerGrid entry triggers the callback.
  changes.Add("OwnerGrid");
  frame.UpdateControls(&changes);
  EXPECT_EQ(reloads, 1);
}

}  // namespace deed_frame_test
}  // namespace cem
