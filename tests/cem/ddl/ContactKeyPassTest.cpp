// Saving new contact rows through the store: the key passes that give new
// contacts, roles, service items and the link rows their generator values,
// the cascades that carry a new parent's key into the link rows that named
// its temporary key, and the order of the inserts and deletes that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactRolesStore.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsContactsStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvRolesStore.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/Currency.h"

namespace cem {
namespace {

using ContactKeyPassTest = TracingStoreTest;

// Compares just the beginning, since the inserts carry the time of the save, which differs from
// run to run. A text shorter than the head gives false.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

TEST_F(ContactKeyPassTest, NewContactAndItsDeedLinkAreInsertedWithTheDrawnKeyContactFirst) {
  TStorage& store = OpenStore();
  TCustomQvContact* contact = QvContactsCache(store)->Add();
  // A new row carries a negative temporary key until it is saved. The link below uses it to name a
  // contact that has no final key yet.
  ASSERT_EQ(contact->GetContactId(), -1);
  // The apostrophe checks the quoting: it is doubled in the statement and single again in the
  // stored row.
  contact->SetLastName("O'Neil");
  TCustomQvContactsDeed* link = QvContactsDeedsCache(store)->Add();
  link->SetContactId(contact->GetContactId());
  link->SetDeedcemcode("A");
  link->SetDeednbr("100");
  link->SetIsowner("Y");
  // What was recorded while the rows were set up is dropped, so the statement count below covers
  // the save alone.
  ClearTraces();

  store.ApplyUpdates();

  EXPECT_EQ(GeneratorValue("qv_contact_ids"), "1") << "one value drawn";
  // Ends the test if a statement is missing, since both are read by index below.
  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_TRUE(StartsWith(statements_[0],
                         "insert into QV_CONTACTS     (CONTACT_ID,LAST_NAME,FIRST_NAME,ADDRESS1,"))
      << statements_[0];
  EXPECT_NE(statements_[0].find(")values (1,'O''Neil','',"), std::string::npos) << statements_[0];
  // The link already has the final key 1 when it is written, so the key pass ran before the
  // inserts. The head stops where the last-edit date begins, and the payment date that was never
  // set goes out as '1/1/0100'.
  EXPECT_TRUE(StartsWith(
      statements_[1],
      "insert into QV_CONTACTS_DEEDS     (CONTACT_ID,DEEDCEMCODE,DEEDNBR,ISOWNER,CHECKNBR,"
      "PAYMENT_DATE,PAYMENT_DATE_EST,ORIGINAL_OWNER,RELATION_TO_OWNER,LASTEDITDATE,LASTEDITUSER,"
      "QVCONTACTDEEDID)values (1,'A','100','Y',0,'1/1/0100','N','','','"))
      << statements_[1];
  EXPECT_EQ(Committed("select CONTACT_ID || ' ' || LAST_NAME from QV_CONTACTS"), Lines{"1 O'Neil"});
  EXPECT_EQ(Committed("select CONTACT_ID || '/' || DEEDCEMCODE || '/' || DEEDNBR || '/' || "
                      "ISOWNER from QV_CONTACTS_DEEDS"),
            Lines{"1/A/100/Y"});
  // After a successful save the store holds no rows, so later reads come from the database.
  ExpectCachesEmpty();
}

TEST_F(ContactKeyPassTest, ContactKeyPassRewritesEveryLinkThatNamesANewContact) {
  // Contact 5 exists only as a number in this link. The row is needed as a stored one whose
  // contact changes later in the test.
  Database().RunSql(
      "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) "
      "values (5, 'A', 7, 0);");
  TStorage& store = OpenStore();
  TCustomQvContact* parent = QvContactsCache(store)->Add();
  TCustomQvContact* child = QvContactsCache(store)->Add();
  // The literal -1 and -2 used below stand for these two contacts, so their temporary keys are
  // checked before anything is linked to them.
  ASSERT_EQ(parent->GetContactId(), -1);
  ASSERT_EQ(child->GetContactId(), -2);

  TCustomQvContactsContact* relation = QvContactsContactsCache(store)->Add();
  // This row names both new contacts, one in each column, so the cascade has to treat the two
  // columns separately.
  relation->SetParentContactId(-1);
  relation->SetChildContactId(-2);
  TCustomQvContactsDeed* deed = QvContactsDeedsCache(store)->Add();
  deed->SetContactId(-1);
  deed->SetDeedcemcode("A");
  deed->SetDeednbr("100");
  TCustomQvContactsOccupant* occupant = QvContactsOccupantsCache(store)->Add();
  occupant->SetContactId(-2);
  occupant->SetOcccemcode("A");
  occupant->SetOccidnbr(8);
  // A stored link moved over to a new contact: an update keyed on its old contact.
  TCustomQvContactsOccupant* moved = TCustomQvContactsOccupant_ByPK(store, 5, "A", 7, 0);
  ASSERT_NE(moved, nullptr);
  moved->SetContactId(-1);
  // From here on the links are divided between -1 and -2. A cascade that reached just one of the
  // contacts, or mixed them up, would show in the results below.
  QvContactRolesCache(store)->Add()->SetContactId(-1);
  TCustomQvCaretaker* caretaker = QvCaretakersCache(store)->Add();
  caretaker->SetContactId(-2);
  caretaker->SetOcccemcode("A");
  QvPlotReservedContactsCache(store)->Add()->SetContactId(-1);
  QvContactServiceItemsCache(store)->Add()->SetContactId(-2);
  ClearTraces();

  store.ApplyUpdates();

  // The contacts drew their keys in working-cache order.
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS order by 1"), (Lines{"1", "2"}));
  // Parent -1 became 1 and child -2 became 2.
  EXPECT_EQ(Committed("select PARENT_CONTACT_ID || '>' || CHILD_CONTACT_ID "
                      "from QV_CONTACTS_CONTACTS"),
            Lines{"1>2"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS_DEEDS"), Lines{"1"});
  // Occupant 7 is the moved row and occupant 8 the new one; both got the final key of the contact
  // they named.
  EXPECT_EQ(Committed("select CONTACT_ID || '/' || OCCIDNBR from QV_CONTACTS_OCCUPANTS "
                      "order by OCCIDNBR"),
            (Lines{"1/7", "2/8"}));
  // The where clause looks for the old contact 5, while the new value is the final key 1 and not
  // the temporary -1. It is searched for among all statements because its place between the
  // inserts does not matter here.
  EXPECT_NE(std::find(statements_.begin(), statements_.end(),
                      "update QV_CONTACTS_OCCUPANTS    set CONTACT_ID = 1  where  CONTACT_ID = 5 "
                      "and OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 0"),
            statements_.end());
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACT_ROLES"), Lines{"1"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CARETAKERS"), Lines{"2"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_PLOT_RESERVED_CONTACTS"), Lines{"1"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACT_SERVICE_ITEMS"), Lines{"2"});
  ExpectCachesEmpty();
}

TEST_F(ContactKeyPassTest, ContactAddedToASyncedListIsSavedAndTheListShowsItsFinalKey) {
  TStorage& store = OpenStore();
  TQvContacts mine(nullptr);
  // Switched on before Add, so that the new contact also enters the store's cache; the save works
  // on that cache and not on this list.
  mine.SetSyncCache(true);
  TCustomQvContact* contact = mine.Add();
  contact->SetLastName("Brown");
  // Only the sign matters here: a negative key is a temporary one.
  ASSERT_LT(contact->GetContactId(), 0);
  ASSERT_EQ(QvContactsCache(store)->Count(), 1);
  // The item in the list and the one in the cache have to carry the same temporary key, or the
  // link below would name a contact that the save does not know.
  EXPECT_EQ(QvContactsCache(store)->GetItem(0)->GetContactId(), contact->GetContactId());
  TCustomQvContactsDeed* link = QvContactsDeedsCache(store)->Add();
  link->SetContactId(contact->GetContactId());
  link->SetDeedcemcode("A");
  link->SetDeednbr("7");

  store.ApplyUpdates();

  // The list still holds its item after the save, and the item now shows the drawn key in place of
  // the negative one.
  EXPECT_EQ(contact->GetContactId(), 1) << "the item shares the saved row's values";
  EXPECT_EQ(Committed("select CONTACT_ID || ' ' || LAST_NAME from QV_CONTACTS"), Lines{"1 Brown"});
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS_DEEDS"), Lines{"1"});
}

TEST_F(ContactKeyPassTest, NewRoleAndAssignmentShareTheDrawnRoleKeyAndDeleteChildFirst) {
  TStorage& store = OpenStore();
  TCustomQvRole* role = QvRolesCache(store)->Add();
  ASSERT_EQ(role->GetRoleId(), -1);
  role->SetRoleName("Owner");
  role->SetRoleNameUpper("OWNER");
  role->SetWorkspaceType("a");
  TCustomQvContactRole* assignment = QvContactRolesCache(store)->Add();
  ASSERT_EQ(assignment->GetContactRoleId(), -1);
  assignment->SetContactId(5);
  // The role is named by its temporary key -1, while the contact 5 is already a final number and
  // stays as it is. The assignment's own key is also -1, but it belongs to another table and is
  // replaced from another generator.
  assignment->SetRoleId(role->GetRoleId());
  // The role key pass reaches the assignments alone: a caretaker naming the
  // temporary role keeps it.
  TCustomQvCaretaker* caretaker = QvCaretakersCache(store)->Add();
  caretaker->SetRoleId(-1);
  caretaker->SetOcccemcode("A");
  ClearTraces();

  store.ApplyUpdates();

  // Each table draws from its own generator, so both stand at 1.
  EXPECT_EQ(GeneratorValue("qv_role_ids"), "1");
  EXPECT_EQ(GeneratorValue("qv_contact_role_ids"), "1");
  // A role, an assignment and a caretaker make three inserts, with the role ahead of the
  // assignment that refers to it.
  ASSERT_EQ(statements_.size(), 3u);
  EXPECT_TRUE(StartsWith(statements_[0],
                         "insert into QV_ROLES     (ROLE_ID,ROLE_NAME,ACTIVE_YN,SYSTEM_YN,"
                         "LASTEDITDATE,LASTEDITUSER,ROLE_NAME_UPPER,USER_ASSIGNABLE_YN,"
                         "WORKSPACE_TYPE)values (1,'Owner','y','n','"))
      << statements_[0];
  EXPECT_TRUE(StartsWith(statements_[1],
                         "insert into QV_CONTACT_ROLES     (CONTACT_ROLE_ID,CONTACT_ID,ROLE_ID,"
                         "AUTO_ASSIGNED_YN,LASTEDITDATE,LASTEDITUSER)values (1,5,1,'n','"))
      << statements_[1];
  EXPECT_TRUE(StartsWith(statements_[2], "insert into QV_CARETAKERS ")) << statements_[2];
  // The temporary value is stored as it stands, and the save does not fail over it.
  EXPECT_EQ(Committed("select ROLE_ID from QV_CARETAKERS"), Lines{"-1"});

  // The rows are read back by their final keys, since the rows of the first save are no longer in
  // the caches.
  TCustomQvRole* stored_role = TCustomQvRole_ByPK(store, 1);
  TCustomQvContactRole* stored_assignment = TCustomQvContactRole_ByPK(store, 1);
  ASSERT_NE(stored_role, nullptr);
  ASSERT_NE(stored_assignment, nullptr);
  // The role is deleted first in the code, yet the statements below remove the assignment first.
  // The order comes from the tables and not from the calls, so that the child row goes before its
  // parent.
  QvRolesCache(store)->DeletePK(stored_role);
  QvContactRolesCache(store)->DeletePK(stored_assignment);
  ClearTraces();

  store.ApplyUpdates();

  EXPECT_EQ(statements_, (Lines{"delete   from QV_CONTACT_ROLES  where  CONTACT_ROLE_ID = 1",
                                "delete   from QV_ROLES  where  ROLE_ID = 1"}));
  EXPECT_TRUE(Committed("select ROLE_ID from QV_ROLES").empty());
}

TEST_F(ContactKeyPassTest, NewServiceItemCarriesItsKeyIntoTheContactServiceItem) {
  TStorage& store = OpenStore();
  TCustomQvServiceItem* service = QvServiceItemsCache(store)->Add();
  service->SetServiceName("Opening");
  service->SetAmount(rtl::Currency::FromRaw(1));  // one ten-thousandth
  TCustomQvContactServiceItem* item = QvContactServiceItemsCache(store)->Add();
  // The item refers to the service by its temporary key, and the key pass has to replace it in the
  // same save.
  item->SetQvServiceItemId(service->GetQvServiceItemId());
  item->SetContactId(5);
  // NullString is the way to ask for a NULL in a text column; an empty text would be stored as an
  // empty text.
  item->SetLevel3(NullString);
  ClearTraces();

  store.ApplyUpdates();

  ASSERT_EQ(statements_.size(), 2u);
  // The smallest amount is written as 0.0001, with all four decimals and without an exponent.
  EXPECT_TRUE(StartsWith(statements_[0],
                         "insert into QV_SERVICE_ITEMS     (QV_SERVICE_ITEM_ID,SERVICE_NAME,"
                         "SERVICE_DESCRIPTION,AMOUNT,ACTIVE_YN,SERVICE_NAME_UPPER,LASTEDITDATE,"
                         "LASTEDITUSER,GRAVE_ADDRESS_REQUIRED_YN)values (1,'Opening','',0.0001,"
                         "'y','','"))
      << statements_[0];
  // The levels left unset are the empty text and thirteen zeros; only the
  // NULL text is written as null.
  EXPECT_TRUE(StartsWith(statements_[1],
                         "insert into QV_CONTACT_SERVICE_ITEMS     (QV_CONTACT_SERVICE_ID,"
                         "QV_SERVICE_ITEM_ID,CONTACT_ID,LEVEL1,LEVEL2,LEVEL3,LEVEL4,LEVEL5,COMMENT,"
                         "AMOUNT,UDA1,UDA2,UDA3,UDA4,UDN1,UDN2,UDN3,UDN4,UDD1,UDD2,UDD3,UDD4,"
                         "UDD1EST,UDD2EST,UDD3EST,UDD4EST,ACTIVE_YN,LASTEDITDATE,LASTEDITUSER,"
                         "PAID_YN)values (1,1,5,'','0000000000000',null,'0000000000000',"
                         "'0000000000000','',0,"))
      << statements_[1];
  // Joining a text with NULL gives NULL in SQL, so coalesce turns the empty level into a word that
  // can be compared.
  EXPECT_EQ(Committed("select QV_SERVICE_ITEM_ID || '/' || coalesce(LEVEL3, 'null') "
                      "from QV_CONTACT_SERVICE_ITEMS"),
            Lines{"1/null"});
}

TEST_F(ContactKeyPassTest, LinkKeysAreDrawnInCacheOrderAndAFinalKeyIsKept) {
  TStorage& store = OpenStore();
  TCustomQvCaretaker* first = QvCaretakersCache(store)->Add();
  TCustomQvCaretaker* second = QvCaretakersCache(store)->Add();
  ASSERT_EQ(first->GetCaretakerId(), -1);
  ASSERT_EQ(second->GetCaretakerId(), -2);
  // The codes A and B mark which caretaker is which once the temporary keys are gone.
  first->SetOcccemcode("A");
  second->SetOcccemcode("B");
  // A reservation whose key the caller took from the generator at once.
  TCustomQvPlotReservedContact* kept = QvPlotReservedContactsCache(store)->Add();
  // The key pass replaces temporary, negative keys. This row already has a positive one, so it
  // must come through the save unchanged.
  kept->SetQvPlotReservedId(NextValueFor_qv_plot_reserved_contact_ids(store));
  ASSERT_EQ(kept->GetQvPlotReservedId(), 1);
  TCustomQvPlotReservedContact* drawn = QvPlotReservedContactsCache(store)->Add();
  // The second row gets -2 although the first no longer uses its temporary key; the numbering does
  // not go back.
  ASSERT_EQ(drawn->GetQvPlotReservedId(), -2);
  drawn->SetLevel1("R1");

  store.ApplyUpdates();

  // A was added first and drew 1, then B drew 2: the keys follow the order of the rows in the
  // cache.
  EXPECT_EQ(Committed("select CARETAKER_ID || '/' || OCCCEMCODE from QV_CARETAKERS order by 1"),
            (Lines{"1/A", "2/B"}));
  // The kept row has an empty LEVEL1, which is why its line ends after the slash.
  EXPECT_EQ(Committed("select QV_PLOT_RESERVED_ID || '/' || LEVEL1 from "
                      "QV_PLOT_RESERVED_CONTACTS order by 1"),
            (Lines{"1/", "2/R1"}));
  // One value was drawn by the caller and one by the save. A 3 would mean that the kept row had
  // been given a second key.
  EXPECT_EQ(GeneratorValue("qv_plot_reserved_contact_ids"), "2");
}

}  // namespace
}  // namespace cem
