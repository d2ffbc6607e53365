// The mass data entry: a numeric range of graves added in one apply, the
// addresses that exist already listed as exceptions, the checks before a
// run, the deeds and owner links it makes, and the tool's refusal while the
// main window edits.
#include "cem/ui/masstools/QVMassDataEntryFrame.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboOwners.h"
#include "cem/ui/masstools/QVMassDataEntryFrm.h"
#include "cem/ui/masstools/ToolHostTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace mass_entry_test {

class QVMassDataEntryFrameTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // OAK names levels 2 and 3, ELM all four.
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('ELM', 'Elmwood', 'ELMHILL', 'Sec', 'Row', 'Lot', 'Space');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (1, 'Sold', 'SOLD');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (1, 'Baker', 'Bob');
)SQL");
    // Has to follow the inserts, so that lookups filled by an earlier test are read again and find
    // the new cemeteries, status and contact.
    ForgetLookups();
    module_.SetUseIBEvents(false);
    rtl::TStringList params;
    // The data module connects to the same database file that the fixture filled, so module and
    // store see the same rows.
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_.AssignConnectionString(params);
    UseContactEntryClasses();
    OpenStore();
  }
  void TearDown() override {
    // Cleared before the base class takes its database down, so no lookup carries this test's rows
    // into the next.
    ForgetLookups();
    LookupStoreTest::TearDown();
  }
  static void ForgetLookups() {
    // The status list keeps the statuses it read for every later reader.
    ClearStatusCache();
    // The combos are shared between tests; resetting their record counts makes them count and load
    // again from the current database.
    ComboCemCf().ResetRecordCount();
    ComboCemStat().ResetRecordCount();
    ComboCemSType().ResetRecordCount();
    ComboGraveLevels().ResetRecordCount();
    ComboOwnersNoValidate().ResetRecordCount();
  }

  static QLineEdit& Edit(QWidget& frame, const char* name) {
    return zin::uitest::Child<QLineEdit>(frame, name);
  }
  // Cemetery, status and a range of rows in section 1.
  static void Fill(TMassDataEntryFrame& frame, const std::string& code, const std::string& from,
                   const std::string& to) {
    zin::uitest::Child<zin::TIncCombo>(frame, "cboBeginningCemeteryName").SetKeyValue(code);
    // Setting the key from code does not close a drop-down, so the handler that reacts to a picked
    // cemetery is called by hand. The levels are typed after it.
    frame.cboBeginningCemeteryNameCloseUp();
    zin::uitest::Child<zin::TIncCombo>(frame, "cboStatus").SetKeyValue("1");
    // Section 1 is both beginning and end, which leaves level 3 as the one level that varies.
    Edit(frame, "cbBegLvl2").setText("1");
    Edit(frame, "cbEndingLevel2").setText("1");
    Edit(frame, "edtBegLvl3").setText(QString::fromStdString(from));
    Edit(frame, "edtEndingLevel3").setText(QString::fromStdString(to));
  }
  std::vector<std::string> StoredRows(const std::string& code) {
    return Committed("select LEVEL3 from CEMPLOT where CODE = '" + code + "' order by LEVEL3");
  }
  static std::string Packed(const std::string& level) {
    // Rows are stored in packed form, so expected values have to be packed the same way before
    // they are compared or inserted.
    return TCEMGraveUtils::PackCemLevel(level);
  }

  TCEMDataModule module_;
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVMassDataEntryFrameTest, CreatesOneGravePerNumberAndListsExistingAddresses) {
  // Three of the ten addresses exist before the run, without a purchase price; that is how the
  // count further down tells old rows from new.
  for (const char* row : {"3", "5", "7"})
    Database().RunSql(
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE) values "
        "('OAK', 'OAKHILL', '" +
        Packed("1") + "', '" + Packed(row) + "', '" + Packed("") + "', '" + Packed("") + "', 1);");
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "10");
  // Typed as currency, with sign and separator; the column must end up holding 1250.
  Edit(frame, "edtPurchasePrice").setText("$1,250.00");
  ASSERT_TRUE(frame.CanContinue()) << dialogs_->LastText();
  int progress = 0;
  frame.SetOnRecordAdded([&] { ++progress; });
  frame.AddGraves();

  std::vector<std::string> expected;
  for (int i = 1; i <= 10; ++i) expected.push_back(Packed(std::to_string(i)));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(StoredRows("OAK"), expected);
  // Existing addresses count as processed: 7 added and 3 skipped make 10 records and 10 progress
  // calls.
  EXPECT_EQ(frame.NbrofRecords(), 10);
  EXPECT_EQ(progress, 10);
  // Only new graves carry the price, so 10 rows less the 3 inserted beforehand give 7. The
  // condition on level 4 shows that a level OAK does not name is stored as a packed empty value.
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where CODE = 'OAK' and STATUSCODE = 1 and "
                      "PURCHASEPRICE = 1250 and LEVEL4 = '" +
                      Packed("") + "'"),
            std::vector<std::string>{"7"});

  EXPECT_EQ(frame.NbrofExceptions(), 3);
  std::ifstream file(frame.ExceptionFileName());
  std::string line;
  int lines = 0;
  // The file holds one line for an existing address, with the cemetery name and the reason as
  // tab-separated fields.
  while (std::getline(file, line)) {
    ++lines;
    EXPECT_NE(line.find("\tOakwood\tAlready Exists\t"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 3);
}

TEST_F(QVMassDataEntryFrameTest, ChecksRefuseBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(TMassDataEntryFrame&)> fill;
    std::string message;
  };
  const Case cases[] = {
      {"no cemetery", [](TMassDataEntryFrame&) {},
       "You must enter a cemetery to process before you may continue."},
      {"levels 3 and 4 both differ",
       [](TMassDataEntryFrame& frame) {
         // ELM is used because it names level 4, which OAK does not. Rows 1 to 3 together with
         // lots 1 to 2 make two levels vary at once.
         Fill(frame, "ELM", "1", "3");
         Edit(frame, "edtBeglvl4").setText("1");
         Edit(frame, "edtEndingLevel4").setText("2");
       },
       "You may only have one beginning and ending Row or Lot different in order for the mass "
       "data entry to add records correctly."},
      {"a range that is no number",
       [](TMassDataEntryFrame& frame) { Fill(frame, "OAK", "A", "C"); },
       "The beginning and ending Row values must be numbers in order for the mass data entry to "
       "add records correctly."},
      {"a date of deed without a number",
       [](TMassDataEntryFrame& frame) {
         // The range itself is valid, so the refusal can only come from the deed date entered
         // without a number.
         Fill(frame, "OAK", "1", "3");
         Edit(frame, "edtDateOfDeed").setText("1/2/2020");
       },
       "When using the Mass Data Entry tool, you must enter a deed number if you are entering a "
       "date of deed."},
      {"an owner who is no contact",
       [](TMassDataEntryFrame& frame) {
         Fill(frame, "OAK", "1", "3");
         Edit(frame, "cboOwnerName").setText("Nobody, Ann");
       },
       "The owner 'Nobody, Ann' is not in the address book.  Choose the owner from the list, or "
       "add the person to the address book first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh frame for each case, so values typed for one cannot cause or hide the refusal of the
    // next.
    TMassDataEntryFrame frame;
    frame.SetStore(Store());
    c.fill(frame);
    EXPECT_FALSE(frame.CanContinue());
    EXPECT_EQ(dialogs_->LastText(), c.message);
  }
  // Checked once after the loop: a row written by any of the refused cases would still be there.
  EXPECT_TRUE(StoredRows("OAK").empty());
  EXPECT_TRUE(StoredRows("ELM").empty());
}

TEST_F(QVMassDataEntryFrameTest, AnOwnerWithoutDeedNumberGivesEveryGraveItsOwnDeed) {
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "3");
  Edit(frame, "cboOwnerName").setText("Baker, Bob");
  ASSERT_TRUE(frame.CanContinue()) << dialogs_->LastText();
  frame.AddGraves();
  // Three graves must show three different deed numbers. The join below then confirms that the
  // numbers belong to stored deeds, and the last query that the contact is linked to each as
  // owner.
  EXPECT_EQ(Committed("select count(distinct DEEDNBR) from CEMPLOT where CODE = 'OAK'"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Committed("select count(*) from CEMDEED d join CEMPLOT p on p.CODE = d.DEEDCEMCODE "
                      "and p.DEEDNBR = d.DEEDNBR"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Committed("select count(*) from QV_CONTACTS_DEEDS where CONTACT_ID = 1 and "
                      "ISOWNER = 'Y'"),
            std::vector<std::string>{"3"});
}

TEST_F(QVMassDataEntryFrameTest, AnExistingAddressGetsNoDeedOfItsOwn) {
  // Row 2 exists already, so a run over rows 1 to 3 adds two graves. Deeds and owner links must
  // follow that number, 2, and not the length of the range.
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE) values "
      "('OAK', 'OAKHILL', '" +
      Packed("1") + "', '" + Packed("2") + "', '" + Packed("") + "', '" + Packed("") + "', 1);");
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "3");
  Edit(frame, "cboOwnerName").setText("Baker, Bob");
  ASSERT_TRUE(frame.CanContinue()) << dialogs_->LastText();
  frame.AddGraves();
  EXPECT_EQ(Committed("select count(*) from CEMDEED"), std::vector<std::string>{"2"});
  EXPECT_EQ(Committed("select count(*) from QV_CONTACTS_DEEDS"), std::vector<std::string>{"2"});
}

TEST_F(QVMassDataEntryFrameTest, ARangeUpToTheLargestNumberEnds) {
  // Nines in every digit of a packed level give the largest number it can hold. No larger number
  // fits, so the run has to stop on reaching the end and cannot wait for a value beyond it. With
  // the last digit lowered to 8 the range covers exactly two graves.
  const std::string nines = std::string(static_cast<std::size_t>(Packed("").size()), '9');
  std::string before = nines;
  before.back() = '8';
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", before, nines);
  ASSERT_TRUE(frame.CanContinue()) << dialogs_->LastText();
  frame.AddGraves();
  EXPECT_EQ(StoredRows("OAK"), (std::vector<std::string>{before, nines}));
}

TEST_F(QVMassDataEntryFrameTest, ADeedNumberIsSharedByEveryGrave) {
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "3");
  // No owner is entered, so the deed comes from the typed number alone: three graves, one number,
  // one stored deed.
  Edit(frame, "edtDeedNumber").setText("77");
  Edit(frame, "edtDateOfDeed").setText("1/2/2020");
  ASSERT_TRUE(frame.CanContinue()) << dialogs_->LastText();
  frame.AddGraves();
  EXPECT_EQ(Committed("select count(distinct DEEDNBR) from CEMPLOT where CODE = 'OAK'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Committed("select count(*) from CEMDEED"), std::vector<std::string>{"1"});
}

TEST_F(QVMassDataEntryFrameTest, AnExistingDeedNumberTakesTheGravesAfterTheQuestion) {
  // The deed is stored under number 900 with certificate 77. The deed number typed by the user is
  // matched against the certificate, and the graves must receive the 900 behind it.
  Database().RunSql(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CEMDEED_ID) values ('OAK', '" +
      PackDeedNbr("900") + "', '" + PackCertificateNbr("77") + "', 500);");
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "2");
  Edit(frame, "edtDeedNumber").setText("77");
  // No stops the run. The same frame is then asked again with Yes, so declining leaves the entries
  // usable.
  dialogs_->Answer(zin::mrNo);
  EXPECT_FALSE(frame.CanContinue());
  EXPECT_EQ(dialogs_->LastText(),
            "This deed number already exists.  Continuing will set the owners of the deed to be "
            "the owners of these grave(s).\nDo you wish to continue?");
  dialogs_->Answer(zin::mrYes);
  ASSERT_TRUE(frame.CanContinue());
  frame.AddGraves();
  EXPECT_EQ(Committed("select distinct DEEDNBR from CEMPLOT where CODE = 'OAK'"),
            std::vector<std::string>{PackDeedNbr("900")});
  // Still one deed: the graves joined the existing one and no second was made.
  EXPECT_EQ(Committed("select count(*) from CEMDEED"), std::vector<std::string>{"1"});
}

TEST_F(QVMassDataEntryFrameTest, ARangeEndingBeforeItBeginsCreatesNothing) {
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "5", "3");
  // A range from 5 to 3 passes the checks; the run over it is simply empty.
  ASSERT_TRUE(frame.CanContinue());
  frame.AddGraves();
  EXPECT_TRUE(StoredRows("OAK").empty());
}

TEST_F(QVMassDataEntryFrameTest, AFailedApplyStoresNoGraveOfTheRun) {
  // The database refuses the second grave of the run.
  Database().RunSql(
      "create exception MASS_TEST_REFUSED 'refused';\n"
      "set term ^;\n"
      "create trigger MASS_TEST_REFUSE for CEMPLOT before insert as begin\n"
      "  if (new.LEVEL3 = '" +
      Packed("2") +
      "') then exception MASS_TEST_REFUSED;\n"
      "end^\n"
      "set term ;^\n");
  TMassDataEntryFrame frame;
  frame.SetStore(Store());
  Fill(frame, "OAK", "1", "3");
  // Row 1 comes before the refused row 2, so an empty table afterwards shows that the whole run is
  // applied as one unit and that the grave already accepted is undone with it.
  EXPECT_ANY_THROW(frame.AddGraves());
  EXPECT_TRUE(StoredRows("OAK").empty());
}

TEST_F(QVMassDataEntryFrameTest, TheToolRefusesWhileTheMainWindowEdits) {
  TestToolHost host(Store(), TMode::mEditMode);
  // The form is built while the host is in edit mode, and the refusal is known once the
  // constructor returns. The test deletes the form itself, before the host it points to goes out
  // of scope.
  auto* form = new TQVMassDataEntryForm(&host);
  EXPECT_TRUE(form->Refused());
  EXPECT_EQ(dialogs_->LastText(),
            "You may not use this tool while in edit mode.  Please save or cancel your changes "
            "first.");
  delete form;
}

TEST_F(QVMassDataEntryFrameTest, EditOpensTheExceptionTemplateInTheInstalledEditor) {
  std::vector<std::string> edited;
  // The editor is a global setting. The old one is kept and put back at the end, since the
  // replacement installed below refers to a local list.
  const TMassEntryReportEditor previous = SetExceptionReportEditor(nullptr);
  {
    TQVMassDataEntryForm form(Store());
    EXPECT_FALSE(zin::uitest::Child<QPushButton>(form, "btnEdit").isEnabled());
  }
  // Installed before the second form is built, so that the form finds an editor from the start and
  // enables its button.
  SetExceptionReportEditor([&edited](const std::string& file) { edited.push_back(file); });
  {
    TQVMassDataEntryForm form(Store());
    auto& edit = zin::uitest::Child<QPushButton>(form, "btnEdit");
    // A disabled button ignores click(), so the test stops here rather than fail later with an
    // empty list.
    ASSERT_TRUE(edit.isEnabled());
    edit.click();
  }
  SetExceptionReportEditor(previous);
  EXPECT_EQ(edited, std::vector<std::string>{"other/MassEntryReport.rtm"});
}

}  // namespace mass_entry_test
}  // namespace cem
