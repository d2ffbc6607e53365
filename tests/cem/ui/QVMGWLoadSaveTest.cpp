/*
 * Checks how the owners, occupants and reservations of a grave are read into grids, edited there
 * and written back. A typical test binds an executor to a grid and to the rules of one grave,
 * calls LoadData, changes cells as a person would, calls SaveData and then Apply, and reads the
 * result from the database. SaveData only leaves changes pending in the store; they reach the
 * tables together when the updates are applied. The executors remember what was loaded, so a
 * renamed or blanked row can remove its former record. An executor, its grid and the rules must
 * therefore stay together from load to save.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QVMGWFramesTestSupport.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "cem/ui/graves/QVMGWLoadSaveOccupantsUnit.h"
#include "cem/ui/graves/QVMGWLoadSaveOwnersUnit.h"
#include "cem/ui/graves/QVMGWLoadSaveReservedUnit.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBMonitor.h"
#include "commons/ui/ZinDialogService.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using Rows = std::vector<std::string>;

// The executors of the General page's three grids over grids of their own,
// on the frames' fixture plus a grave "C" 1/1 with deed "D" owned by
// contacts 7 and 8 and reserved for contact 7 (reservation 10), and a
// grave "C" 1/2 without deed or occupants.
class QVMGWLoadSaveTest : public QVMGWFramesTest {
 protected:
  void SetUp() override {
    QVMGWFramesTest::SetUp();
    // The reservation generator is set to 100, so keys drawn by the tests cannot meet the fixed
    // reservations 9 and 10.
    Database().RunSql(R"SQL(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, PLOT_ID, STATUSCODE)
  values ('C', 'CHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  'D', 11, 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE)
  values ('C', 'CHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
  12, 2);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'D', '0000000000000042');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (7, 'Seven', 'Sam');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (8, 'Eight', 'Eve');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (9, 'Nine', 'Ned');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'D', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (8, 'C', 'D', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (10, 'CHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 7);
set generator qv_plot_reserved_contact_ids to 100;
)SQL");
    // The models are made without a parent, and a view does not take ownership of its model, so
    // TearDown has to delete all three.
    owners_model_ = MakeOwnersModel(nullptr);
    owners_view_.setModel(owners_model_);
    occupants_model_ = MakeOccupantsModel(nullptr);
    occupants_view_.setModel(occupants_model_);
    reserved_model_ = MakeReservedModel(nullptr);
    reserved_view_.setModel(reserved_model_);
  }
  void TearDown() override {
    // The executors point at the views and work on their models, so they go first, then the
    // models, and the base fixture last.
    owners_.reset();
    occupants_.reset();
    reserved_.reset();
    delete owners_model_;
    delete occupants_model_;
    delete reserved_model_;
    QVMGWFramesTest::TearDown();
  }

  TQVMGWLoadSaveOwnersExec& Owners(TCEMGraveBusinessRules& rules) {
    // Replaces the executor of an earlier call, whose reference then dangles. The new one
    // remembers no loaded rows until LoadData is called.
    owners_ = std::make_unique<TQVMGWLoadSaveOwnersExec>();
    owners_->SetOwnerGridView(&owners_view_);
    owners_->SetBO(&rules);
    return *owners_;
  }
  TQVMGWLoadSaveReservedExec& Reserved(TCEMGraveBusinessRules& rules) {
    reserved_ = std::make_unique<TQVMGWLoadSaveReservedExec>();
    reserved_->SetGridView(&reserved_view_);
    reserved_->SetBO(&rules);
    return *reserved_;
  }
  TQVMGWLoadSaveOccupantsExec& Occupants(TCEMGraveBusinessRules& rules) {
    occupants_ = std::make_unique<TQVMGWLoadSaveOccupantsExec>();
    occupants_->SetOccGridView(&occupants_view_);
    occupants_->SetBO(&rules);
    return *occupants_;
  }
  // Gives the rules' grave to the store and writes every pending change.
  void Apply() {
    // The rules let go of their grave before the store writes. The executors still hold a pointer
    // to those rules, so after Apply they need another SetBO before any further use.
    rules_.reset();
    Store().ApplyUpdates();
  }
  static std::string Cell(QTableView& view, int row, int column) {
    return GridCellText(view, row, column);
  }

  TCEMDataModule module_;
  // Declared before the executors, so the views outlive them even if TearDown is not reached.
  QTableView owners_view_;
  QTableView occupants_view_;
  QTableView reserved_view_;
  QVMGWGridModel* owners_model_ = nullptr;
  QVMGWGridModel* occupants_model_ = nullptr;
  QVMGWGridModel* reserved_model_ = nullptr;
  std::unique_ptr<TQVMGWLoadSaveOwnersExec> owners_;
  std::unique_ptr<TQVMGWLoadSaveOccupantsExec> occupants_;
  std::unique_ptr<TQVMGWLoadSaveReservedExec> reserved_;
};

TEST_F(QVMGWLoadSaveTest, OwnersLoadWithTheirKeysAndAGraveWithoutDeedShowsNone) {
  TQVMGWLoadSaveOwnersExec& owners = Owners(Rules(11));
  owners.LoadData();
  ASSERT_EQ(GridRecordCount(owners_view_), 2);
  EXPECT_EQ(Cell(owners_view_, 0, kOwnerName), "Seven, Sam");
  EXPECT_EQ(Cell(owners_view_, 0, 4), "42") << "the certificate number, unpadded";
  EXPECT_EQ(Cell(owners_view_, 0, kOwnerAlert), "2");
  EXPECT_EQ(Cell(owners_view_, 0, kOwnerContactId), "7");
  // After a load both id cells hold the same contact. Picking another person changes the contact
  // id alone, so the row still tells who it was loaded for.
  EXPECT_EQ(Cell(owners_view_, 0, kOwnerOrigId), "7");
  // A key is cemetery code, deed number and contact id joined by "&", one key to a line, each line
  // ended by CR LF.
  EXPECT_EQ(owners.OldOwners().Text(), "C&D&7\r\nC&D&8\r\n");
  EXPECT_EQ(owners.OrigDeedNbr(), "D");

  // The same executor is moved to the grave without a deed: the rows and remembered keys of grave
  // 11 must go, while the deed number stays as it was.
  owners.SetBO(&Rules(12));
  owners.LoadData();
  EXPECT_EQ(GridRecordCount(owners_view_), 0);
  EXPECT_EQ(owners.OldOwners().Count(), 0);
  EXPECT_EQ(owners.OrigDeedNbr(), "D") << "a grave without deed keeps the deed number";
}

TEST_F(QVMGWLoadSaveTest, AnOwnerRowGivenAnotherContactSavesItAndDeletesTheFormerLink) {
  TQVMGWLoadSaveOwnersExec& owners = Owners(Rules(11, TMode::mEditMode));
  owners.LoadData();
  // Row 0 now names contact 9, and a new row names 9 again.
  SetGridCell(owners_view_, 0, kOwnerName, "Nine, Ned");
  // Only the name and contact id change; the original id of the row stays 7, the link that has to
  // be deleted.
  SetGridCell(owners_view_, 0, kOwnerContactId, "9");
  const int added = AppendGridRecord(owners_view_);
  SetGridCell(owners_view_, added, kOwnerName, "Nine, Ned");
  SetGridCell(owners_view_, added, kOwnerContactId, "9");
  // Contact 9 is named by two rows here, yet the deed must end with a single link to it.
  owners.SaveData();
  // Saved again, as after a refused save, with the other loaded owner gone too.
  SetGridCell(owners_view_, 1, kOwnerName, "");
  // The first save replaced 7 by 9 and the second drops 8, so of the links 7 and 8 and the two
  // rows for 9, one link to 9 is left.
  owners.SaveData();
  // Saving must not refresh these keys. If it did, a save repeated after a refusal would no longer
  // know that 7 and 8 were linked in the database.
  EXPECT_EQ(owners.OldOwners().Text(), "C&D&7\r\nC&D&8\r\n") << "the keys of the load";
  Apply();
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS_DEEDS where DEEDCEMCODE = 'C' order "
                      "by CONTACT_ID"),
            Rows{"9"});
}

TEST_F(QVMGWLoadSaveTest, OwnerKeysAreEncodedSoAPlusOrPercentInTheDeedRemovesTheRightOwner) {
  // The two deeds differ only in a plus against a blank, and contact 7 owns both. A key decoded
  // with "+" read as a blank would point at the wrong deed.
  Database().RunSql(R"SQL(
update CEMPLOT set DEEDNBR = 'D+1%' where PLOT_ID = 11;
insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('C', 'D+1%');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('C', 'D 1%');
update QV_CONTACTS_DEEDS set DEEDNBR = 'D+1%' where DEEDCEMCODE = 'C';
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'D 1%', 'Y');
)SQL");
  // "+" becomes %2b and "%" becomes %25, so neither is changed when the key is decoded again.
  EXPECT_EQ(OwnerKey("C", "D+1%", 7), "C&D%2b1%25&7");
  TQVMGWLoadSaveOwnersExec& owners = Owners(Rules(11, TMode::mEditMode));
  owners.LoadData();
  ASSERT_EQ(GridRecordCount(owners_view_), 2);
  // Blanking a loaded owner's name removes that owner, and only that link.
  SetGridCell(owners_view_, 0, kOwnerName, " ");
  // A row without a contact id is ignored.
  SetGridCell(owners_view_, AppendGridRecord(owners_view_), kOwnerName, "Nobody");
  // Contact 7 loses the link to D+1%, the deed of this grave, but keeps the one to "D 1%"; contact
  // 8 stays. The name was a single blank, which counts as empty.
  owners.SaveData();
  Apply();
  EXPECT_EQ(Committed("select CONTACT_ID || ' ' || DEEDNBR from QV_CONTACTS_DEEDS where "
                      "DEEDCEMCODE = 'C' order by CONTACT_ID"),
            (Rows{"7 D 1%", "8 D+1%"}));
}

TEST_F(QVMGWLoadSaveTest, CertificateNumbersOfNamedOwnersAreRefreshed) {
  // Contact 7 now has three deeds with the certificates 42, 7 and n/a. The expected text "42, 7"
  // shows that leading zeros are stripped and n/a is left out.
  Database().RunSql(R"SQL(
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'E', '0000000000000007');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'F', 'n/a');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'E', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'F', 'Y');
)SQL");
  TQVMGWLoadSaveOwnersExec& owners = Owners(Rules(11));
  owners.LoadData();
  SetGridCell(owners_view_, 1, kOwnerName, "");
  // The result is read straight afterwards without Apply, so this call writes to the database by
  // itself and is not part of the pending changes.
  owners.UpdateCertNumbers();
  // Coalesce turns a null into "-", so "-|-" means that both columns of contact 8 were never
  // filled.
  EXPECT_EQ(Committed("select coalesce(CERTIFICATENBRS_DN, '-') || '|' || "
                      "coalesce(CERTIFICATENBRS_UPPER_DN, '-') from "
                      "QV_CONTACTS where CONTACT_ID in (7, 8) order by CONTACT_ID"),
            (Rows{"42, 7|42, 7", "-|-"}))
      << "contact 8's row has no name";
}

TEST_F(QVMGWLoadSaveTest, ReservedRowsSaveNewOnesWithTheirOwnKeysAndKeepOthersReservations) {
  Database().RunSql(R"SQL(
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (9, 'OAKHILL', '0000000000002', '0000000000001', '0000000000000', '0000000000000', 9);
)SQL");
  // The reservation inserted above belongs to a grave in OAKHILL, so the load must still find only
  // reservation 10.
  TQVMGWLoadSaveReservedExec& reserved = Reserved(Rules(11, TMode::mEditMode));
  reserved.LoadData();
  ASSERT_EQ(GridRecordCount(reserved_view_), 1);
  EXPECT_EQ(Cell(reserved_view_, 0, kReservedName), "Seven, Sam");
  EXPECT_EQ(Cell(reserved_view_, 0, kReservedRowId), "10");
  // Two new rows, as the owners lookup leaves them: the contact in its id
  // cell and also in OrigID (9 happens to be another grave's reservation).
  for (const char* contact : {"8", "9"}) {
    const int row = AppendGridRecord(reserved_view_);
    SetGridCell(reserved_view_, row, kReservedName, "someone");
    SetGridCell(reserved_view_, row, kReservedContactId, contact);
    // The row id cell stays empty, which marks the row as new. If the 9 in this cell were taken
    // for a reservation id, the save would touch the other grave's reservation 9.
    SetGridCell(reserved_view_, row, kReservedOrigId, contact);
  }
  // A row whose reservation id is 0 is neither saved nor deleted.
  const int zero = AppendGridRecord(reserved_view_);
  SetGridCell(reserved_view_, zero, kReservedName, "zero");
  SetGridCell(reserved_view_, zero, kReservedRowId, "0");
  // Contact 1 must be missing from the result below, which is how the skipped row is recognised.
  SetGridCell(reserved_view_, zero, kReservedContactId, "1");
  // The loaded reservation is blanked: it goes.
  SetGridCell(reserved_view_, 0, kReservedName, "");
  reserved.SaveData();
  // Saving again, as after a refused save, reserves nothing twice.
  reserved.SaveData();
  Apply();
  // Reservation 10 for contact 7 was blanked and is gone, contacts 8 and 9 were added once each
  // despite two saves, and the row with id 0 left nothing.
  EXPECT_EQ(Committed("select CONTACT_ID from QV_PLOT_RESERVED_CONTACTS where LEVEL1 = 'CHILL' "
                      "order by CONTACT_ID"),
            (Rows{"8", "9"}));
  // Two different ids for two rows show that each new reservation drew a key of its own.
  EXPECT_EQ(Committed("select count(distinct QV_PLOT_RESERVED_ID) from QV_PLOT_RESERVED_CONTACTS "
                      "where LEVEL1 = 'CHILL'"),
            Rows{"2"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_PLOT_RESERVED_CONTACTS where "
                      "QV_PLOT_RESERVED_ID = 9"),
            Rows{"9"})
      << "another grave's reservation stays";
}

// The new occupant form as the tests answer it: the name is split in two,
// with dates, a level description, an alert note and a grave status.
bool AnswerNewOccupantForm(TQVNewOccupantEntry& entry, std::vector<std::string>* asked) {
  // The list is optional; tests that don't check which names were asked for pass null.
  if (asked != nullptr) asked->push_back(entry.NameToAdd);
  // The name "cancel" stands for a form closed without saving: false is returned and the entry
  // stays unfilled.
  if (entry.NameToAdd == "cancel") return false;
  // Splits at the first blank, so "Jane Doe" gives first name Jane and last name Doe. Without a
  // blank, npos + 1 wraps to 0 and both parts would be the whole name.
  const std::size_t blank = entry.NameToAdd.find(' ');
  entry.NewOccData.Add("EDTOCCFNAME=" + entry.NameToAdd.substr(0, blank));
  entry.NewOccData.Add("EDTOCCLNAME=" + entry.NameToAdd.substr(blank + 1));
  entry.NewOccData.Add("EDTOCCDODSTR=1/2/2020");
  entry.NewOccData.Add("EDTOCCDOBSTR=3/4/1930");
  entry.NewOccData.Add("CKBDATEOFBIRTHEST=True");
  entry.NewOccData.Add("EDTOCCLEVELDESCR=A");
  // Entered as a person would type it, with currency sign and thousands separator; the tests
  // expect 1250.5000 in the table.
  entry.NewOccData.Add("EDTCLOSINGCOST=$1,250.50");
  entry.NewOccData.Add("EDTONLINEMEMORIALPAGE=https://example.org/" + entry.NameToAdd);
  TNewPersonNote note;
  note.Notes = "Family asks to be called";
  note.Date = 45000;
  note.Alert = true;
  entry.Notes.push_back(note);
  // The graves of this fixture start with status 2, so a stored 1 shows that the form's answer
  // reached the grave.
  entry.GraveStatus = 1;
  return true;
}

TEST_F(QVMGWLoadSaveTest, NewOccupantsDrawTheGravesOccupancyNumberOnceAndGoOneLevelUp) {
  // The last number given out is 40, so the grave must get 41, and the counter must still stand at
  // 41 after the second occupant.
  Database().RunSql(
      "insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR) values ('C', 3, 40);");
  TCEMGraveBusinessRules& rules = Rules(12, TMode::mEditMode);
  TQVMGWLoadSaveOccupantsExec& occupants = Occupants(rules);
  std::vector<std::string> asked;
  // The list is captured by reference, so the form may be shown only while this test body is
  // running.
  occupants.SetShowNewOccupantForm(
      [&asked](TQVNewOccupantEntry& entry) { return AnswerNewOccupantForm(entry, &asked); });
  occupants.LoadData();
  EXPECT_EQ(GridRecordCount(occupants_view_), 0);

  std::vector<std::string> names;
  // The level description is the level, or what the form says.
  for (bool auto_level : {true, false}) {
    occupants.SetAutoAssignOccupantLevel(auto_level);
    std::string name = auto_level ? "Jane Doe" : "John Doe";
    // The new occupant goes into the current row, so a row is appended and made current before
    // each call.
    occupants_view_.setCurrentIndex(occupants_model_->index(AppendGridRecord(occupants_view_), 0));
    // The name works both ways: "Jane Doe" goes in as typed and "Doe, Jane" comes back as the grid
    // shows it.
    occupants.AddNewOccupant(name);
    names.push_back(name);
  }
  EXPECT_EQ(names, (Rows{"Doe, Jane", "Doe, John"}));
  EXPECT_EQ(asked, (Rows{"Jane Doe", "John Doe"}));
  EXPECT_EQ(Committed("select CTRLHIGHNBR from CEMCNTRL where CTRLCEMCODE = 'C' and CTRLTYPE = 3"),
            Rows{"41"})
      << "one number, drawn at once and used again";
  EXPECT_EQ(occupants.LastOccLoaded(), 1);
  const Rows row0 = {Cell(occupants_view_, 0, kOccName),    Cell(occupants_view_, 0, 5),
                     Cell(occupants_view_, 0, 6),           Cell(occupants_view_, 0, kOccAlert),
                     Cell(occupants_view_, 0, kOccCemCode), Cell(occupants_view_, 0, kOccIdNbr),
                     Cell(occupants_view_, 0, kOccLevel)};
  EXPECT_EQ(row0, (Rows{"Doe, Jane", "3/4/1930", "1/2/2020", "2", "C", "41", "1"}));
  // With automatic levels the caption repeats the level, 1. For the second row they are off, so
  // the form's description "A" is shown while the level itself is still counted up to 2.
  EXPECT_EQ(Cell(occupants_view_, 0, kOccLevelCaption), "1");
  EXPECT_EQ(Cell(occupants_view_, 1, kOccLevel), "2");
  EXPECT_EQ(Cell(occupants_view_, 1, kOccLevelCaption), "A");

  occupants.SaveData();
  Apply();
  // The grave had no occupancy number and status 2; the save gives it the drawn number 41 and the
  // form's status 1.
  EXPECT_EQ(Committed("select OCCIDNBR || ' ' || STATUSCODE from CEMPLOT where PLOT_ID = 12"),
            Rows{"41 1"});
  // Both occupants share number 41 and differ by level. The level 3 column repeats the grave's own
  // 0000000000002, and the form's "True" for an estimated birth date is stored as Y.
  EXPECT_EQ(Committed("select OCCIDNBR || ' ' || OCCLEVEL || ' ' || OCCFNAME || ' ' || "
                      "CEMOCCLEVEL3_DN || ' ' || OCCDOBEST || ' ' || CLOSING_COST from CEMOCC "
                      "where OCCCEMCODE = 'C' order by OCCLEVEL"),
            (Rows{"41 1 Jane 0000000000002 Y 1250.5000", "41 2 John 0000000000002 Y 1250.5000"}));
  // The join goes through the occupant id, so each new note must have been saved with the id of
  // its own occupant.
  EXPECT_EQ(Committed("select n.ALERT_YN from QV_NOTES n join CEMOCC o on o.OCCUPANT_ID = "
                      "n.OCCUPANT_ID where o.OCCCEMCODE = 'C'"),
            (Rows{"y", "y"}));
}

TEST_F(QVMGWLoadSaveTest, TypingOverANewOccupantAsksThenReplacesItWithItsNotes) {
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  TQVMGWLoadSaveOccupantsExec& occupants = Occupants(rules);
  occupants.SetShowNewOccupantForm(
      [](TQVNewOccupantEntry& entry) { return AnswerNewOccupantForm(entry, nullptr); });
  occupants.LoadData();
  ASSERT_EQ(GridRecordCount(occupants_view_), 1) << "Ann Smith";
  occupants_view_.setCurrentIndex(occupants_model_->index(AppendGridRecord(occupants_view_), 0));
  std::string name = "Jane Doe";
  occupants.AddNewOccupant(name);
  EXPECT_EQ(Cell(occupants_view_, 1, kOccLevel), "2") << "above Ann Smith's level 1";

  // A name the grid has adds nothing; a blank one gives the row's name back.
  name = "doe, jane";
  // The comparison ignores case, so "doe, jane" is recognised as the Doe, Jane already in the grid
  // and no question is asked.
  occupants.AddNewOccupant(name);
  name = " ";
  occupants.AddNewOccupant(name);
  EXPECT_EQ(name, "Doe, Jane");

  dialogs_->Answer(zin::mrNo);
  name = "Mary Roe";
  // Answering No leaves Jane in place and puts the row's old name back into the variable, so an
  // editor bound to it shows the right person again.
  occupants.AddNewOccupant(name);
  EXPECT_EQ(dialogs_->LastText(), TQVMGWLoadSaveOccupantsExec::kReplaceOccupantMsg);
  EXPECT_EQ(name, "Doe, Jane");

  dialogs_->Answer(zin::mrYes);
  name = "Mary Roe";
  // Answering Yes puts Mary into the same row, so the grid still has two records and she takes
  // over Jane's level 2.
  occupants.AddNewOccupant(name);
  EXPECT_EQ(name, "Roe, Mary");
  EXPECT_EQ(Cell(occupants_view_, 1, kOccName), "Roe, Mary");
  EXPECT_EQ(GridRecordCount(occupants_view_), 2);

  // A cancelled form adds nothing.
  occupants_view_.setCurrentIndex(occupants_model_->index(AppendGridRecord(occupants_view_), 0));
  name = "cancel";
  // Cancelling ends in EAbort, the silent exception, and the typed text is cleared. A caller must
  // expect the exception and not only an empty name.
  EXPECT_THROW(occupants.AddNewOccupant(name), rtl::EAbort);
  EXPECT_EQ(name, "");

  occupants.SaveData();
  Apply();
  EXPECT_EQ(Committed("select OCCFNAME || ' ' || OCCLEVEL from CEMOCC where OCCCEMCODE = 'OAK' "
                      "order by OCCLEVEL"),
            (Rows{"Ann 1", "Mary 2"}));
  // Counts notes whose occupant does not exist. Jane was never stored, so a note left pending for
  // her would show up here.
  EXPECT_EQ(Committed("select count(*) from QV_NOTES n where not exists (select 1 from CEMOCC o "
                      "where o.OCCUPANT_ID = n.OCCUPANT_ID)"),
            Rows{"0"})
      << "Jane Doe's note went with her";
  // Both Jane's and Mary's forms supplied a page; only the link of the person who stayed may be
  // written.
  EXPECT_EQ(Committed("select LINK_URL from QV_OCCUPANT_LINKS"),
            Rows{"https://example.org/Mary Roe"});
}

TEST_F(QVMGWLoadSaveTest, LoadShowsStoredOccupantsOnceAndAnAddedOneAsksForItsAlert) {
  // The update runs before the inserts, so only Ann gets id 4. Zero has occupancy number 0 and
  // must not appear, and Cy has no occupant id. His birth date lies two days before 30 December
  // 1899, day 0 of Delphi-style day numbers, so it tests a negative date.
  Database().RunSql(R"SQL(
update CEMOCC set OCCUPANT_ID = 4 where OCCCEMCODE = 'OAK';
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 5, 2, 'Smith', 'Bea', 5);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 0, 1, 'Nobody', 'Zero', 6);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDOB)
  values ('OAK', 5, 3, 'Smith', 'Cy', '1899-12-28');
insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, ALERT_YN) values (1, 5, 'Ask first', 'y');
)SQL");
  TCEMGraveBusinessRules& rules = Rules(1);
  // Bea Smith comes from elsewhere: the grid shows only Ann at first.
  Database().RunSql("update CEMOCC set OCCIDNBR = 6 where OCCUPANT_ID = 5;");
  TQVMGWLoadSaveOccupantsExec& occupants = Occupants(rules);
  occupants.LoadData();
  // Ann and Cy remain: Bea was moved to occupancy number 6 and Zero belongs to number 0.
  ASSERT_EQ(GridRecordCount(occupants_view_), 2);
  EXPECT_EQ(Cell(occupants_view_, 0, kOccName), "Smith, Ann");
  // Stored without an occupant id, as older data may be: the name still shows.
  EXPECT_EQ(Cell(occupants_view_, 1, kOccName), "Smith, Cy");
  EXPECT_EQ(Cell(occupants_view_, 1, 5), "12/28/1899");
  EXPECT_EQ(occupants.LastOccLoaded(), 2);
  // This mark exists only in the grid, so a second read of the database would wipe it out.
  SetGridCell(occupants_view_, 0, 3, "kept");
  occupants.LoadData();
  EXPECT_EQ(Cell(occupants_view_, 0, 3), "kept") << "the same grave is not read again";

  std::vector<std::string> executed;
  // Without monitoring no statement would be traced and the search below would fail for the wrong
  // reason, so the test stops here instead.
  ASSERT_TRUE(ibx::MonitoringEnabled());
  // The callback writes to a local vector, so it is removed again right after the one call being
  // watched.
  Store().Database().SetOnTrace([&executed](ibx::TTraceFlag flag, const std::string& text) {
    if (flag == ibx::tfQExecute) executed.push_back(text);
  });
  // Bea is found by cemetery, occupancy number 6 and level 2. She is appended to the loaded rows,
  // and her alert is looked up at that moment.
  occupants.UpdateGrid(*TCEMoc::FindByPK("OAK", 6, 2));
  Store().Database().SetOnTrace(nullptr);
  ASSERT_EQ(GridRecordCount(occupants_view_), 3);
  EXPECT_EQ(Cell(occupants_view_, 2, kOccName), "Smith, Bea");
  EXPECT_EQ(Cell(occupants_view_, 2, kOccAlert), "1");
  // The executor now carries the number of the occupant added, 6, and no longer the 5 of the rows
  // loaded first.
  EXPECT_EQ(occupants.OccIDNbr(), 6);
  // The whole statement is compared, so the alert must have been asked for with Bea's own id 5.
  EXPECT_NE(std::find(executed.begin(), executed.end(),
                      "[Execute] select count(*) from qv_notes where Occupant_Id = 5 and "
                      "qv_notes.Alert_yn = 'y'"),
            executed.end());
}

TEST_F(QVMGWLoadSaveTest, AFailingApplyLeavesNoneOfTheGravesPeopleChanges) {
  // The last statement of the unit of work fails.
  Database().RunSql(R"SQL(
create exception TEST_REFUSED 'refused';
set term ^ ;
create trigger TEST_REFUSE_RESERVED for QV_PLOT_RESERVED_CONTACTS before insert as
begin
  exception TEST_REFUSED;
end^
set term ; ^
)SQL");
  TCEMGraveBusinessRules& rules = Rules(11, TMode::mEditMode);
  // Changes the grave itself from status 2, so the failed save has a plot update to take back as
  // well.
  rules.CEMGrave()->SetStatuscode(1);
  TQVMGWLoadSaveOwnersExec& owners = Owners(rules);
  TQVMGWLoadSaveOccupantsExec& occupants = Occupants(rules);
  TQVMGWLoadSaveReservedExec& reserved = Reserved(rules);
  occupants.SetShowNewOccupantForm(
      [](TQVNewOccupantEntry& entry) { return AnswerNewOccupantForm(entry, nullptr); });
  owners.LoadData();
  occupants.LoadData();
  reserved.LoadData();
  // Each grid now contributes a change: a deleted owner link, a new occupant with a note, and a
  // new reservation whose insert sets off the trigger.
  SetGridCell(owners_view_, 0, kOwnerName, "");
  occupants_view_.setCurrentIndex(occupants_model_->index(AppendGridRecord(occupants_view_), 0));
  std::string name = "Jane Doe";
  occupants.AddNewOccupant(name);
  const int row = AppendGridRecord(reserved_view_);
  SetGridCell(reserved_view_, row, kReservedName, "Eight, Eve");
  SetGridCell(reserved_view_, row, kReservedContactId, "8");
  owners.SaveData();
  occupants.SaveData();
  reserved.SaveData();
  // The same steps as Apply, written out because the second one is expected to throw.
  rules_.reset();
  EXPECT_ANY_THROW(Store().ApplyUpdates());
  // "2 0" means that the old status is still there and the grave has no occupancy number, although
  // both had been changed in memory.
  EXPECT_EQ(Committed("select STATUSCODE || ' ' || coalesce(OCCIDNBR, 0) from CEMPLOT where "
                      "PLOT_ID = 11"),
            Rows{"2 0"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS_DEEDS where DEEDCEMCODE = 'C' order by "
                      "CONTACT_ID"),
            (Rows{"7", "8"}));
  EXPECT_EQ(Committed("select count(*) from CEMOCC where OCCCEMCODE = 'C'"), Rows{"0"});
  EXPECT_EQ(Committed("select count(*) from QV_NOTES"), Rows{"0"});
  // The refused changes are still pending after the exception, so they are dropped before the
  // fixture closes the store.
  Store().CancelUpdates();
}

}  // namespace
}  // namespace cem
