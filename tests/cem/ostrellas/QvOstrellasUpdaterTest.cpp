/*
 * Drives a storage with an updater attached and checks both what a fake memorial service receives
 * and what is committed to the database. The tests edit rows through the store's caches and call
 * ApplyUpdates. The updater acts through the store's before-apply event, so requests go out before
 * the rows are written, and an exception from it leaves the database unchanged. Replies are queued
 * per operation with Script, and an operation with nothing queued gets an accepting default. The
 * updater is built on an open store and detaches itself when it goes out of scope.
 */
#include "cem/ostrellas/QvOstrellasUpdater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ostrellas/OstrellasTestSupport.h"

namespace {

using cem::TQvOstrellasUpdater;
using ostreltest::FakeOstrellasService;
using ostreltest::Reply;

class QvOstrellasUpdater : public ostreltest::OstrellasStoreTest {};

TEST_F(QvOstrellasUpdater, TheHookCallsTheHandlerItFoundAndPutsItBack) {
  cem::TStorage& store = Open();
  int saved_calls = 0;
  // Installed before the hook is built, because the hook takes over the event and passes calls on
  // to the handler it finds there.
  store.SetOnBeforeApplyUpdates([&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &store);
    ++saved_calls;
  });
  {
    // The inner block limits the hook's life, so that the event can be tested again after its
    // destructor has run.
    TQvOstrellasUpdater hook(store);
    Occupant()->SetOcclname("Smyth");
    hook.SetIgnoreUpdates(true);
    store.ApplyUpdates();
    EXPECT_EQ(saved_calls, 0);  // ignored: not even the saved handler runs
    EXPECT_TRUE(service_.Requests().empty());

    hook.SetIgnoreUpdates(false);
    // The ignored save has already stored "Smyth", so a different name is needed to give the
    // second save a change to send.
    Occupant()->SetOcclname("Smithe");
    store.ApplyUpdates();
    EXPECT_EQ(saved_calls, 1);
    EXPECT_EQ(service_.Operations(), (std::vector<std::string>{"InsertRecordStatus_mil", "GetId"}));
  }
  // Fires the event without a save. The count goes from 1 to 2 while the requests stay at 2, so
  // the old handler is back and the hook no longer sends.
  store.DoBeforeApplyUpdates();
  EXPECT_EQ(saved_calls, 2);
  EXPECT_EQ(service_.Requests().size(), 2u);
  // The handler refers to this test's locals: later tests must not find it.
  store.SetOnBeforeApplyUpdates({});
}

TEST_F(QvOstrellasUpdater, NewOccupantsAreSentAndWrittenWithTheirIdAndPageButNewGravesAreNot) {
  cem::TStorage& store = Open();
  TQvOstrellasUpdater hook(store);
  // This grave has no occupant. If new graves were sent, a second InsertRecordStatus_mil would
  // show up in the operations below.
  cem::TCustomCemplot* grave = CemplotCache(store)->Add();
  grave->SetCode("OAK");
  grave->SetLevel1("Oak Hill");
  grave->SetLevel2("0000000000009");
  cem::TCustomCemocc* occupant = CemoccCache(store)->Add();
  occupant->SetOcccemcode("OAK");
  occupant->SetOccidnbr(1);
  occupant->SetOcclevel(2);
  occupant->SetOcclname("Newcomer");
  service_.Script("GetId", {Reply::Result("808")});
  store.ApplyUpdates();

  const auto requests = service_.Requests();
  ASSERT_EQ(service_.Operations(), (std::vector<std::string>{"InsertRecordStatus_mil", "GetId"}));
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "Lname"), "Newcomer");
  const std::string id = FakeOstrellasService::Field(requests[0], "DeadId");
  // The id is taken from the request, not written into the test, so the check holds whatever
  // number the generator draws. The scripted reply 808 ends up as the Id of the page address.
  EXPECT_EQ(Committed("select OCCUPANT_ID || ' ' || OSTRELURL from CEMOCC where OCCLEVEL = 2"),
            std::vector<std::string>{id + " http://memorials.test/Memorials/default.asp?Id=808"});
}

TEST_F(QvOstrellasUpdater, ChangedGravesAreSentWithTheirOccupantsWhenAPublishedFieldChanged) {
  cem::TStorage& store = Open();
  TQvOstrellasUpdater hook(store);
  Grave("0000000000003")->SetMapcode(4);  // not a published field
  store.ApplyUpdates();
  EXPECT_TRUE(service_.Requests().empty());

  // Grave 4 is where Smith lies, so one changed field gives two inserts: the grave with an empty
  // DeadId, then Smith with the new latitude, followed by the page lookup.
  Grave("0000000000004")->SetLatitude("41.7");
  store.ApplyUpdates();
  const auto requests = service_.Requests();
  ASSERT_EQ(service_.Operations(), (std::vector<std::string>{"InsertRecordStatus_mil",
                                                             "InsertRecordStatus_mil", "GetId"}));
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "DeadId"), "");
  EXPECT_EQ(FakeOstrellasService::Field(requests[1], "Lname"), "Smith");
  EXPECT_EQ(FakeOstrellasService::Field(requests[1], "Lat"), "41.7");
}

TEST_F(QvOstrellasUpdater, ARefusalFailsTheSaveWithNothingWritten) {
  cem::TStorage& store = Open();
  TQvOstrellasUpdater hook(store);
  Grave("0000000000003")->SetStatuscode(1);
  Occupant()->SetOcclname("Changed");
  // One refusal is queued. The grave goes before the occupant and uses it up, and the save must
  // stop there.
  service_.Script("InsertRecordStatus_mil", {Reply::Result("INPUT ERROR")});
  EXPECT_THROW(store.ApplyUpdates(), cem::EQvOstrellasException);
  EXPECT_EQ(Committed("select STATUSCODE from CEMPLOT where LEVEL4 = '0000000000003'"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), std::vector<std::string>{"Smith"});
  EXPECT_EQ(service_.Requests().size(), 1u);  // the refusal of the grave ended the save
}

TEST_F(QvOstrellasUpdater, ASaveErrorMasksTheCustomerId) {
  cem::TStorage& store = Open();
  TQvOstrellasUpdater hook(store);
  Occupant()->SetOcclname("Changed");
  service_.Script("InsertRecordStatus_mil", {Reply::Result("VALIDATION ERROR")});
  try {
    store.ApplyUpdates();
    ADD_FAILURE() << "saved";
  } catch (const cem::EQvOstrellasException& e) {
    EXPECT_NE(e.Message().find("validation id (********)"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find("CUST-9"), std::string::npos) << e.Message();
  }
}

TEST_F(QvOstrellasUpdater,
       DeletionsWithoutTheServiceAndOrganisationsWithoutACustomerIdSendNothing) {
  cem::TStorage& store = Open(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('ELM', 5, 1, "
      "'Green');");
  TQvOstrellasUpdater hook(store);
  cem::TCEMoc* green = cem::TCEMoc::FindByPK("ELM", 5, 1);
  ASSERT_NE(green, nullptr);
  CemoccCache(store)->DeletePK(green);
  store.ApplyUpdates();
  EXPECT_TRUE(service_.Requests().empty());
  EXPECT_TRUE(Committed("select OCCLNAME from CEMOCC where OCCCEMCODE = 'ELM'").empty());

  // Takes away the customer id, so now even the published cemetery's occupant is not sent, though
  // the change is still saved locally.
  cem::CurrentOption()->SetOstrellaCustomerId(cem::NullString);
  Occupant()->SetOcclname("Unsent");
  store.ApplyUpdates();
  EXPECT_TRUE(service_.Requests().empty());
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), std::vector<std::string>{"Unsent"});
}

TEST_F(QvOstrellasUpdater, ADeletedOccupantOfAPublishedCemeteryIsDeletedAtTheService) {
  // The id is set before the store loads the row, since the deletion request names the occupant by
  // it.
  cem::TStorage& store = Open("update CEMOCC set OCCUPANT_ID = 55;");
  TQvOstrellasUpdater hook(store);
  CemoccCache(store)->DeletePK(Occupant());
  store.ApplyUpdates();
  const auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(FakeOstrellasService::Operation(requests[0]), "InsertRecordStatus");
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "DeadId"), "55");
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "Delete"), "1");
}

}  // namespace

namespace {

TEST_F(QvOstrellasUpdater, ASaveFailsWhenTheServiceCannotBeReached) {
  cem::TStorage& store = Open();
  TQvOstrellasUpdater hook(store);
  const cem::TOstrellasSettings previous = cem::SetOstrellasSettings({});  // no service host
  Occupant()->SetOcclname("Changed");
  try {
    store.ApplyUpdates();
    // ADD_FAILURE does not leave the test, so the shared settings are still put back below.
    ADD_FAILURE() << "saved";
  } catch (const cem::EQvOstrellasException& e) {
    EXPECT_EQ(e.SimpleMessage(), "Unable to connect to Ostrellas service.");
    EXPECT_NE(e.DetailedMessage().find("no address of the memorial service is set"),
              std::string::npos);
  }
  cem::SetOstrellasSettings(previous);
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), std::vector<std::string>{"Smith"});
}

}  // namespace
