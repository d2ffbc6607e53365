/*
 * Tests the workspaces for contacts and for occupants on a database seeded with graves, two
 * contacts and three occupants. A form lists its records on opening, and moving or clicking in the
 * list fills the edits from the current record. A quick search form connected to a workspace
 * replaces the list with its matches. Edits go through the edit, save and cancel actions, and the
 * tests compare the edits, the list and the committed rows afterwards. The remaining tests open a
 * workspace on a single record by its key and page through a long list in both directions.
 */
#include "cem/ui/people/QVPeopleWorkspaces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <set>
#include <string>

#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/LookupSeeds.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/people/QVMCWFrm.h"
#include "cem/ui/people/QVMCWQuickSearchFrm.h"
#include "cem/ui/people/QVMOWFrm.h"
#include "cem/ui/people/QVMOWQuickSearchFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::uitest::Action;
using zin::uitest::Child;

// Three occupants: two in MAIN-12-1 (levels 1 and 2), one in EAST-1-1.
constexpr const char* kOccupants = R"SQL(
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID,
                    OCCPLACEOFDEATH, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN,
                    CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN)
  values ('MN', 1, 1, 'Baker', 'Hugh', 1, 'Salem', 'MAIN', '0000000000012', '0000000000001',
          '0000000000000', '0000000000000');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID,
                    CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN,
                    CEMOCCLEVEL5_DN, OCCDOB, OCCDATEOFBURIAL, OCCDOD)
  values ('MN', 1, 2, 'Baker', 'Ruth', 2, 'MAIN', '0000000000012', '0000000000001',
          '0000000000000', '0000000000000', date '1930-03-02', date '2001-07-09',
          date '2001-07-04');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID,
                    CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN,
                    CEMOCCLEVEL5_DN)
  values ('ES', 6, 1, 'Quill', 'Ada', 3, 'EAST', '0000000000001', '0000000000001',
          '0000000000000', '0000000000000');
set generator QV_CONTACT_IDS to 1000;
)SQL";

class PeopleWorkspacesTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(lookup_seeds::kGraves);
    // The script ends by setting the contact id generator to 1000, which keeps the ids of contacts
    // made in a test away from low seeded ones such as contact 2.
    Database().RunSql(kOccupants);
    // Called from SetUp and not from a constructor, so the override of a derived fixture is the
    // one that runs. Its rows are in place before the store is opened.
    Seed();
    UseContactEntryClasses();
    OpenStore();
  }
  virtual void Seed() {}

  // Reads the model behind the table, so the tests compare the text the list offers for display
  // and not the form's own records.
  static std::string Cell(zin::TZINBusinessRollupForm& form, int row, int column) {
    const QAbstractItemModel* model = Child<QTableView>(form, "lvDisplay").model();
    return model->data(model->index(row, column)).toString().toStdString();
  }
  // Covers only the rows the list holds at the moment. With a long list that is a single page,
  // which the paging test relies on.
  static Lines Column(zin::TZINBusinessRollupForm& form, int column) {
    Lines cells;
    for (int row = 0; row < form.ZINListView().ItemCount(); ++row) {
      cells.push_back(Cell(form, row, column));
    }
    return cells;
  }
  static std::string Text(QObject& form, const char* name) {
    return Child<QLineEdit>(form, name).text().toStdString();
  }
  // setText also works on a read-only edit, so typing proves nothing about the mode. A test that
  // cares has to check isReadOnly itself.
  static void Type(QObject& form, const char* name, const char* text) {
    Child<QLineEdit>(form, name).setText(text);
  }

  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(PeopleWorkspacesTest, BothWorkspacesAreRegisteredByClassName) {
  RegisterPeopleWorkspaceForms();
  for (const char* name :
       {"TQVMCWForm", "TQVMOWForm", "TQVMCWQuickSearchForm", "TQVMOWQuickSearchForm"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(zin::FindFormClass(name), nullptr);
  }
  QWidget owner;
  // The cast gives null both for a form that was not created and for one of another class, so one
  // check covers the two failures.
  EXPECT_NE(dynamic_cast<TQVMOWForm*>(CreateAsSecondaryForm("TQVMOWForm", &owner)), nullptr);
  EXPECT_NE(dynamic_cast<TQVMCWForm*>(CreateAsSecondaryForm("TQVMCWForm", &owner)), nullptr);
}

TEST_F(PeopleWorkspacesTest, TheContactsListShowsEveryContactByNameAndItsLinkedGraves) {
  TQVMCWForm form;
  EXPECT_EQ(Column(form, 0), (Lines{"Baker, Ann", "Dunn, Carl"}));
  EXPECT_EQ(Cell(form, 0, 2), "Salem");
  // Fills the edits from the list's current record, which is the first one after opening.
  form.ViewClick(nullptr, 0);
  EXPECT_EQ(Text(form, "edtLastName"), "Baker");
  // Ann Baker's deed covers two graves; Carl Dunn has one reserved.
  EXPECT_EQ(Child<QListWidget>(form, "lbGraves").count(), 2);
  // The edits and the list of graves must both follow the move, without another click.
  form.actNextRecordExecute();
  EXPECT_EQ(Text(form, "edtLastName"), "Dunn");
  EXPECT_EQ(Child<QListWidget>(form, "lbGraves").count(), 1);
}

TEST_F(PeopleWorkspacesTest, TheQuickSearchFindsAContactAndAnOccupantByName) {
  TQVMCWForm contacts;
  TQVMCWQuickSearchForm contact_search;
  // The search form has to be connected before the click, since its result is expected in this
  // workspace's list.
  contacts.SetQuickSearchForm(&contact_search);
  // Two lower case letters find "Dunn", so the search takes the start of a name and ignores case.
  Type(contact_search, "edtContactLName", "du");
  Child<QPushButton>(contact_search, "btnSearch").click();
  EXPECT_EQ(Column(contacts, 0), Lines{"Dunn, Carl"});
  contacts.ViewClick(nullptr, 0);
  EXPECT_EQ(Text(contacts, "edtFirstName"), "Carl");

  TQVMOWForm occupants;
  TQVMOWQuickSearchForm occupant_search;
  occupants.SetQuickSearchForm(&occupant_search);
  Type(occupant_search, "edtOccLName", "baker");
  // The last name alone would match both Hugh and Ruth Baker. The initial leaves only Ruth.
  Type(occupant_search, "edtOccFName", "R");
  Child<QPushButton>(occupant_search, "btnSearch").click();
  EXPECT_EQ(Column(occupants, 0), Lines{"Baker, Ruth"});
  occupants.ViewClick(nullptr, 0);
  EXPECT_EQ(Text(occupants, "edt_Level"), "2");
  // Dates are shown as month, day and year without leading zeros: the seeded 1930-03-02 becomes
  // 3/2/1930.
  EXPECT_EQ(Text(occupants, "edtOccdobStr"), "3/2/1930");
  EXPECT_EQ(Text(occupants, "edtOccdateofburialStr"), "7/9/2001");
  EXPECT_EQ(Text(occupants, "edtOccdodStr"), "7/4/2001");
}

TEST_F(PeopleWorkspacesTest, ContactEditsAreWrittenBySaveAndDroppedByCancel) {
  TQVMCWForm form;
  form.actNextRecordExecute();
  // The click keeps the record reached by the step before: Dunn is expected although the argument
  // is 0, so that number must not be read as a row to jump to.
  form.ViewClick(nullptr, 0);
  ASSERT_EQ(Text(form, "edtLastName"), "Dunn");
  Action(form, "actEdit").trigger();
  ASSERT_FALSE(Child<QLineEdit>(form, "edtCity").isReadOnly());
  Type(form, "edtCity", "Eugene");
  Action(form, "actSave").trigger();
  // The recorded text is printed on failure, so a refused save tells its reason.
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  EXPECT_EQ(Committed("select CITY from QV_CONTACTS where CONTACT_ID = 2"), Lines{"Eugene"});
  EXPECT_EQ(Text(form, "edtLastName"), "Dunn");
  // The list row must show the new city as well, not just the edit and the database.
  EXPECT_EQ(Cell(form, 1, 2), "Eugene");

  Action(form, "actEdit").trigger();
  Type(form, "edtCity", "Bend");
  Action(form, "actCancel").trigger();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  // Cancel goes back to the last saved value, Eugene, and not to the city the contact had when the
  // test began.
  EXPECT_EQ(Text(form, "edtCity"), "Eugene");
  EXPECT_EQ(Committed("select CITY from QV_CONTACTS where CONTACT_ID = 2"), Lines{"Eugene"});
}

TEST_F(PeopleWorkspacesTest, ANewContactIsDroppedByCancelAndWrittenBySaveIntoTheSearch) {
  TQVMCWForm form;
  TQVMCWQuickSearchForm search;
  form.SetQuickSearchForm(&search);
  // Narrows the list to Dunn first, so that the last check can tell whether a saved contact joins
  // a search it does not match.
  Type(search, "edtContactLName", "Dunn");
  Child<QPushButton>(search, "btnSearch").click();
  const std::string count = "select count(*) from QV_CONTACTS";

  Action(form, "actNew").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mAddMode) << dialogs_->LastText();
  Type(form, "edtLastName", "Abbot");
  Action(form, "actCancel").trigger();
  // Two is the number of seeded contacts, so the cancelled one left no row behind.
  EXPECT_EQ(Committed(count), Lines{"2"});

  // A second start after the cancel shows that the form can enter add mode again.
  Action(form, "actNew").trigger();
  Type(form, "edtLastName", "Abbot");
  Type(form, "edtFirstName", "Ed");
  Action(form, "actSave").trigger();
  // The recorder is not cleared in this test, so a count of 0 also means that the earlier cancel
  // asked nothing.
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(Committed("select LAST_NAME from QV_CONTACTS where FIRST_NAME = 'Ed'"), Lines{"Abbot"});
  // The search asked for Dunn; the new contact is listed all the same.
  EXPECT_EQ(Column(form, 0), (Lines{"Abbot, Ed", "Dunn, Carl"}));
}

TEST_F(PeopleWorkspacesTest, OccupantEditsAreWrittenBySaveAndDroppedByCancel) {
  TQVMOWForm form;
  EXPECT_EQ(Column(form, 0), (Lines{"Baker, Hugh", "Baker, Ruth", "Quill, Ada"}));
  EXPECT_FALSE(Action(form, "actNew").isEnabled());
  // No record is chosen first, so the edit applies to the one the form opened on, Hugh Baker with
  // OCCUPANT_ID 1.
  Action(form, "actEdit").trigger();
  Type(form, "edtOccplaceofdeath", "Portland");
  Action(form, "actSave").trigger();
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(Committed("select OCCPLACEOFDEATH from CEMOCC where OCCUPANT_ID = 1"),
            Lines{"Portland"});
  // Checked again because saving changes the mode, and the return to view mode must not enable the
  // action.
  EXPECT_FALSE(Action(form, "actNew").isEnabled());

  Action(form, "actEdit").trigger();
  Type(form, "edtOccplaceofdeath", "Bend");
  Action(form, "actCancel").trigger();
  EXPECT_EQ(Text(form, "edtOccplaceofdeath"), "Portland");
  EXPECT_EQ(Committed("select OCCPLACEOFDEATH from CEMOCC where OCCUPANT_ID = 1"),
            Lines{"Portland"});
}

TEST_F(PeopleWorkspacesTest, AsASecondaryFormEachWorkspaceShowsExactlyTheOneRecord) {
  TQVMCWForm contacts(nullptr, true);
  // The contact is named by a condition on its id, while the occupant below is named by the three
  // parts of its key.
  contacts.DisplayAsSecondary(TZinPKInfo("contact_id = 2"));
  EXPECT_EQ(Column(contacts, 0), Lines{"Dunn, Carl"});
  EXPECT_EQ(Text(contacts, "edtLastName"), "Dunn");
  EXPECT_EQ(Action(contacts, "actCancel").text(), "&Back");

  TQVMOWForm occupants(nullptr, true);
  // Hugh and Ruth share the first two parts, MN and 1, so only the level 2 picks Ruth.
  occupants.DisplayAsSecondary(TCEMOccPKInfo("MN", 1, 2));
  EXPECT_EQ(Column(occupants, 0), Lines{"Baker, Ruth"});
  EXPECT_EQ(Text(occupants, "edtOccfname"), "Ruth");
  EXPECT_EQ(Text(occupants, "edt_Level"), "2");
  EXPECT_EQ(Text(occupants, "edtOccdobStr"), "3/2/1930");
  EXPECT_EQ(Text(occupants, "edtOccdateofburialStr"), "7/9/2001");
  EXPECT_EQ(Text(occupants, "edtOccdodStr"), "7/4/2001");
  EXPECT_EQ(Action(occupants, "actCancel").text(), "&Back");
}

// 150 more contacts, all named Smith: the name sort has one long run of
// equal values across many pages.
class ManySmithsTest : public PeopleWorkspacesTest {
 protected:
  void Seed() override { Database().RunSql(lookup_seeds::Contacts(150)); }
};

// The name shown in the list serves as the identity of a contact, which works only while the
// seeded names all differ as displayed. A contact repeated at a page boundary fails the insert,
// and one left out makes the final count too small.
TEST_F(ManySmithsTest, PagingThroughManyEqualNamesVisitsEveryContactOnce) {
  TQVMCWForm form;
  std::set<std::string> seen;
  int pages = 0;
  for (;;) {
    ++pages;
    for (int row = 0; row < form.ZINListView().ItemCount(); ++row) {
      EXPECT_TRUE(seen.insert(Cell(form, row, 0)).second) << Cell(form, row, 0);
    }
    // Tested after the rows are read, so the last page is counted before the loop ends.
    if (form.EOF_()) break;
    // Stops the test if paging never reaches the end, for instance because a run of equal names
    // keeps returning the same page.
    ASSERT_LT(pages, 20);
    form.actNextPageExecute();
  }
  // The 150 seeded here and the two contacts the base fixture already has.
  EXPECT_EQ(seen.size(), 152u);
  EXPECT_GT(pages, 1);
  // And back: the first page again, with nothing before it.
  for (int back = 0; !form.BOF() && back < pages; ++back) form.actPriorPageExecute();
  EXPECT_TRUE(form.BOF());
  EXPECT_EQ(Cell(form, 0, 0), "Baker, Ann");
}

}  // namespace
}  // namespace cem
