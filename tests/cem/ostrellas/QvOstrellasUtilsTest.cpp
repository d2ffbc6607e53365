/*
 * Calls the synchronising class directly, without a save, and checks the requests it makes, the
 * texts of its errors and the changes it leaves on the rows. Single records go through
 * SyncOccupant, SyncGrave and Delete; SyncAll runs over a whole cemetery, starting with a
 * CheckValid request, reporting progress through a callback and gathering refusals into one
 * exception at the end. Replies come from the fixture's fake service: scripted ones are used up in
 * order, after which the default applies. The update queue poller, the trace sink and the program
 * arguments are shared by the whole process, so tests that install a pointer or a lambda to their
 * own locals put the previous one back.
 */
#include "cem/ostrellas/QvOstrellasUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CemplotStore.h"
#include "cem/ostrellas/OstrellasTestSupport.h"
#include "commons/utils/ZinDebug.h"

namespace {

using cem::EQvOstrellasException;
using cem::TQvOstrellasUtils;
using ostreltest::FakeOstrellasService;
using ostreltest::Reply;

class QvOstrellasUtils : public ostreltest::OstrellasStoreTest {
 protected:
  // Matches on the start of the operation name, so both InsertRecordStatus and
  // InsertRecordStatus_mil count, while CheckValid and GetId are left out. The order of sending is
  // kept.
  std::vector<testsupport::RecordedRequest> Inserts() {
    std::vector<testsupport::RecordedRequest> inserts;
    for (const auto& request : service_.Requests())
      if (FakeOstrellasService::Operation(request).starts_with("InsertRecord"))
        inserts.push_back(request);
    return inserts;
  }
};

// Keeps the calls in one list, so a test can check their order and that a suspend is paired with a
// resume even when the run throws.
class RecordingPoller : public cem::IUpdateQueuePoller {
 public:
  void SuspendUpdates() override { calls.push_back("suspend"); }
  void ResumeUpdates() override { calls.push_back("resume"); }
  std::vector<std::string> calls;
};

TEST_F(QvOstrellasUtils, AnOccupantIsSentWithItsFieldsThenItsMemorialPageAddressIsSet) {
  Open();
  service_.Script("GetId", {Reply::Result("4711")});
  cem::TCEMoc* occupant = Occupant();
  ASSERT_NE(occupant, nullptr);
  // The seeded occupant starts without an id, which forces SyncOccupant to draw one before it can
  // fill DeadId.
  ASSERT_EQ(occupant->GetOccupantId(), cem::NullInteger);

  TQvOstrellasUtils(false).SyncOccupant(occupant, nullptr);

  EXPECT_EQ(service_.Operations(), (std::vector<std::string>{"InsertRecordStatus_mil", "GetId"}));
  const auto requests = service_.Requests();
  const auto field = [&](const char* name) {
    return FakeOstrellasService::Field(requests[0], name);
  };
  EXPECT_GT(occupant->GetOccupantId(), 0);  // drawn from the generator, stays on the row
  EXPECT_EQ(field("DeadId"), std::to_string(occupant->GetOccupantId()));
  EXPECT_EQ(field("Cemetery"), "12");
  EXPECT_EQ(field("Lname"), "Smith");
  // The row holds both given names in one field as "John, Paul". The part before the comma goes
  // out as Fname and the rest as Mname.
  EXPECT_EQ(field("Fname"), "John");
  EXPECT_EQ(field("Mname"), "Paul");
  EXPECT_EQ(field("DOB"), " *");
  EXPECT_EQ(field("DOD"), "");
  EXPECT_EQ(field("War"), "n/a");
  EXPECT_EQ(field("branch"), "n/a");
  EXPECT_EQ(field("vet"), "0");
  EXPECT_EQ(field("Lvl1"), "Oak Hill");
  // Level numbers are stored padded with zeros to 13 digits and sent without the padding, so
  // 0000000000002 becomes 2.
  EXPECT_EQ(field("Lvl3"), "2");
  EXPECT_EQ(field("lvl4"), "4");
  EXPECT_EQ(field("Lvl1_desc"), "Cemetery");
  EXPECT_EQ(field("lvl4_desc"), "Grave");
  EXPECT_EQ(field("Lat"), "41.6");
  EXPECT_EQ(field("Status"), "1");
  EXPECT_EQ(field("valid"), "CUST-9");
  // The page lookup must use the same cemetery and occupant ids as the insert, or it would ask for
  // another person's page.
  EXPECT_EQ(FakeOstrellasService::Field(requests[1], "Cemetery"), "12");
  EXPECT_EQ(FakeOstrellasService::Field(requests[1], "Id"),
            std::to_string(occupant->GetOccupantId()));
  EXPECT_EQ(occupant->GetOstrelurl(), "http://memorials.test/Memorials/default.asp?Id=4711");
}

TEST_F(QvOstrellasUtils, VeteransAndNamelessOccupantsOfABuriedStatus) {
  Open(R"(
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCVETERAN, OCCERA, SERVICEBRANCHCODE, OCCUPANT_ID)
  values ('OAK', 1, 2, 'Brown', 'Ann,', 'Y', 'WW2', 3, 40);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCVETERAN, OCCERA, SERVICEBRANCHCODE, OCCUPANT_ID)
  values ('OAK', 1, 3, '', '', 'Y', 'NONE', 9, 41);
)");
  TQvOstrellasUtils utils(false);
  utils.SyncOccupant(Occupant(1, 2), nullptr);
  utils.SyncOccupant(Occupant(1, 3), nullptr);
  const auto requests = service_.Requests();
  // Each occupant takes an insert and a GetId, so the inserts are requests 0 and 2.
  ASSERT_EQ(requests.size(), 4u);
  const auto veteran = [&](const char* name) {
    return FakeOstrellasService::Field(requests[0], name);
  };
  EXPECT_EQ(veteran("DeadId"), "40");  // an existing id is kept
  // The seeded value is "Ann," with a trailing comma: the comma is dropped and the middle name
  // stays empty.
  EXPECT_EQ(veteran("Fname"), "Ann");
  EXPECT_EQ(veteran("Mname"), "");
  // The codes on the row are sent as names: era WW2 and branch 3 are looked up in tables, and the
  // veteran flag Y becomes 1.
  EXPECT_EQ(veteran("War"), "World War II");
  EXPECT_EQ(veteran("branch"), "US Navy");
  EXPECT_EQ(veteran("vet"), "1");
  const auto nameless = [&](const char* name) {
    return FakeOstrellasService::Field(requests[2], name);
  };
  // An empty last name is replaced, so the record still goes out under a name.
  EXPECT_EQ(nameless("Lname"), "Unknown");
  EXPECT_EQ(nameless("War"), "n/a");  // era and branch not found
  EXPECT_EQ(nameless("branch"), "n/a");
}

TEST_F(QvOstrellasUtils, AGraveIsSentWithTheGraveFieldsOnly) {
  Open();
  TQvOstrellasUtils::SyncGrave(*Grave("0000000000003"), nullptr);
  const auto inserts = Inserts();
  ASSERT_EQ(inserts.size(), 1u);
  const auto field = [&](const char* name) {
    return FakeOstrellasService::Field(inserts[0], name);
  };
  EXPECT_EQ(field("Cemetery"), "12");
  // A grave's record is the same operation as an occupant's, told apart by its empty DeadId.
  EXPECT_EQ(field("DeadId"), "");
  EXPECT_EQ(field("Lvl2"), "1");
  EXPECT_EQ(field("lvl4"), "3");
  // An unused level is sent as an empty string, yet its caption "Tier" still goes with it.
  EXPECT_EQ(field("lvl5"), "");
  EXPECT_EQ(field("Lvl2_desc"), "Section");
  EXPECT_EQ(field("lvl5_desc"), "Tier");
  EXPECT_EQ(field("GeoId"), "77");
  EXPECT_EQ(field("Status"), "0");  // its status has no service status
  EXPECT_EQ(field("Lng"), "-72.1");
  EXPECT_EQ(field("vet"), "0");
}

TEST_F(QvOstrellasUtils, RepliesAreReadAsStatusWordsInAnyCase) {
  Open();
  struct Case {
    const char* reply;
    const char* message;  // nullptr: accepted
  };
  // The reply is upper-cased before it is compared, which is why "ok?" is quoted as "OK?" in the
  // error for an unknown word.
  const Case cases[] = {
      {"processed", nullptr},
      {"PROCESSED", nullptr},
      {"Input Error", "Ostrellas has rejected the record for Oak Hill-1-2-3 due to invalid input."},
      {"ok?", "Unknown error returned from Ostrellas: OK?"},
      {"VALIDATION ERROR",
       "The combination of the Ostrella id (12) from manage cemeteries and the customer id "
       "(********) from "
       "preferences was rejected by the Ostrellas website. Please check these settings and then "
       "try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // One reply is queued per case and the single SyncGrave call below uses it up, so no case
    // leaks into the next.
    service_.Script("InsertRecordStatus_mil", {Reply::Result(c.reply)});
    if (c.message == nullptr) {
      EXPECT_NO_THROW(TQvOstrellasUtils::SyncGrave(*Grave("0000000000003"), nullptr));
      continue;
    }
    try {
      TQvOstrellasUtils::SyncGrave(*Grave("0000000000003"), nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const EQvOstrellasException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The queue is read in order: the first SyncOccupant meets the validation error, the second the
  // input error. An occupant's messages differ from a grave's: they say "validation id" where the
  // grave says "customer id", and a rejected record is named by the person and not by the grave's
  // location.
  service_.Script("InsertRecordStatus_mil",
                  {Reply::Result("Validation Error"), Reply::Result("input error")});
  TQvOstrellasUtils utils(false);
  for (const char* expected :
       {"The combination of the Ostrella id (12) from manage cemeteries and the validation id "
        "(********) from "
        "preferences was rejected by the Ostrellas website. Please check these settings and then "
        "try again.",
        "Ostrellas has rejected the record for John, Paul Smith due to invalid input."}) {
    try {
      utils.SyncOccupant(Occupant(), nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const EQvOstrellasException& e) {
      EXPECT_EQ(e.Message(), expected);
    }
  }
}

TEST_F(QvOstrellasUtils, RecordsWithoutServiceIdsAreSkippedAndTheStepLogMasksTheCustomerId) {
  Open(R"(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR)
  values ('ELM', 'Elm Park', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 5);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('ELM', 5, 1, 'Green');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('OAK', 9, 1, 'Graveless');
)");
  // Turns on the step log; the texts checked below are written to the trace under this switch.
  SetArguments({"program", "-ostrel_debug"});
  std::vector<std::string> traces;
  // The sink refers to the local vector, so the previous one must be put back before the test
  // ends.
  auto previous = zin::SetTraceSink([&](int category, std::string_view text) {
    if (category == 2) traces.emplace_back(text);
  });
  TQvOstrellasUtils utils(false);
  TQvOstrellasUtils::SyncGrave(
      *TCustomCemplot_ByPK(Store(), "Elm Park", "0000000000001", "0000000000001", "0000000000000",
                           "0000000000000"),
      nullptr);
  utils.SyncOccupant(cem::TCEMoc::FindByPK("ELM", 5, 1), nullptr);
  // No grave carries number 9, so this occupant is skipped for want of a grave and not for want of
  // ids.
  utils.SyncOccupant(Occupant(9, 1), nullptr);
  TQvOstrellasUtils::Delete(cem::TCEMoc::FindByPK("ELM", 5, 1), nullptr);
  // The one call of the five that reaches the service. Its trace shows the customer id field,
  // which gives the masking something to hide.
  utils.SyncOccupant(Occupant(), nullptr);
  zin::SetTraceSink(previous);

  EXPECT_EQ(service_.Operations(), (std::vector<std::string>{"InsertRecordStatus_mil", "GetId"}));
  // One trace per call, in call order, so the index tells which of the five calls wrote it.
  ASSERT_EQ(traces.size(), 5u);
  const std::string no_ids =
      "cemetery doesn't have a OstrellaId or preferences doesn't have a customer id setup - "
      "skipping sync";
  EXPECT_NE(traces[0].find(no_ids), std::string::npos);
  EXPECT_NE(traces[1].find(no_ids), std::string::npos);
  EXPECT_NE(
      traces[2].find(
          "grave not found for occupant Graveless, cem code OAK, Occupant ID 9 - skipping sync"),
      std::string::npos);
  // The caption and the reason for skipping are one trace text joined by a line break, not two
  // traces.
  EXPECT_NE(traces[3].find("Deleting occupant\r\n" + no_ids), std::string::npos);
  EXPECT_NE(traces[4].find("CustomerId: ********,"), std::string::npos);
  for (const auto& trace : traces) EXPECT_EQ(trace.find("CUST-9"), std::string::npos) << trace;
}

TEST_F(QvOstrellasUtils, ADeletionAsksTheServiceToDeleteTheOccupant) {
  Open("update CEMOCC set OCCUPANT_ID = 55;");
  TQvOstrellasUtils::Delete(Occupant(), nullptr);
  const auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(FakeOstrellasService::Operation(requests[0]), "InsertRecordStatus");
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "DeadId"), "55");
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "Delete"), "1");
  // A deletion identifies the occupant by id and sends no name.
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "Lname"), "");
  EXPECT_EQ(FakeOstrellasService::Field(requests[0], "valid"), "CUST-9");
}

TEST_F(QvOstrellasUtils, PublishingEverythingCollectsTheRefusalsInOneSummary) {
  Open(R"(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR)
  values ('OAK', 'Oak Hill', '0000000000001', '0000000000002', '0000000000005', '0000000000000', 0);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR)
  values ('OAK', 'Oak Hill', '0000000000000', '0000000000000', '0000000000000', '0000000000000', 0);
)");
  // Two refusals for the two graves. The occupant comes after them and gets the accepting default,
  // which shows that a refusal does not stop the run.
  service_.Script("InsertRecordStatus_mil",
                  {Reply::Result("INPUT ERROR"), Reply::Result("INPUT ERROR")});
  RecordingPoller poller;
  auto* previous_poller = TQvOstrellasUtils::SetUpdateQueuePoller(&poller);
  TQvOstrellasUtils utils(true);
  std::vector<double> progress;
  // Runs in the middle of SyncAll, so it can see that the poller is already suspended and not yet
  // resumed.
  utils.SetOnSyncStatus([&](double pct, const std::string&, const std::string&) {
    progress.push_back(pct);
    EXPECT_TRUE(utils.Processing());
    EXPECT_EQ(poller.calls, std::vector<std::string>{"suspend"});
  });
  try {
    utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, true, false);
    ADD_FAILURE() << "no summary";
  } catch (const zin::EZinDetailedException& e) {
    EXPECT_EQ(e.SimpleMessage(), "2 error(s) occurred while sending data to Ostrellas.");
    EXPECT_EQ(e.DetailedMessage(),
              "Ostrellas has rejected the record for Oak Hill-1-2-3 due to invalid input.\r\n"
              "Ostrellas has rejected the record for Oak Hill-1-2-5 due to invalid input.");
  }
  // The poller is a local of this test, so the static pointer is reset before the checks that
  // follow.
  TQvOstrellasUtils::SetUpdateQueuePoller(previous_poller);

  EXPECT_EQ(poller.calls, (std::vector<std::string>{"suspend", "resume"}));
  EXPECT_FALSE(utils.Processing());
  // Two graves without occupant (the blank one is left out), then the occupant.
  EXPECT_EQ(progress, (std::vector<double>{1.0 / 3 * 100, 2.0 / 3 * 100, 100, 100}));
  // The third insert is the occupant's, and it alone is followed by GetId. The refused graves get
  // no page lookup.
  EXPECT_EQ(service_.Operations(), (std::vector<std::string>{"CheckValid", "InsertRecordStatus_mil",
                                                             "InsertRecordStatus_mil",
                                                             "InsertRecordStatus_mil", "GetId"}));
  // The run writes the memorial page address at once.
  EXPECT_EQ(Committed("select OSTRELURL from CEMOCC where OCCIDNBR = 1"),
            std::vector<std::string>{"http://memorials.test/Memorials/default.asp?Id=1"});
}

TEST_F(QvOstrellasUtils, SyncSummaryMasksTheCustomerId) {
  // Two graves without occupant, each refused for the ids.
  Open(R"(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR)
  values ('OAK', 'Oak Hill', '0000000000001', '0000000000002', '0000000000005', '0000000000000', 0);
)");
  service_.Script("InsertRecordStatus_mil",
                  {Reply::Result("VALIDATION ERROR"), Reply::Result("VALIDATION ERROR")});
  TQvOstrellasUtils utils(true);
  try {
    utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, true, false);
    ADD_FAILURE() << "no summary";
  } catch (const zin::EZinDetailedException& e) {
    // The detail text joins the messages of the single graves, so one unmasked message among them
    // would show up here.
    EXPECT_NE(e.DetailedMessage().find("customer id (********)"), std::string::npos)
        << e.DetailedMessage();
    EXPECT_EQ(e.DetailedMessage().find("CUST-9"), std::string::npos) << e.DetailedMessage();
  }
}

TEST_F(QvOstrellasUtils, TransportErrorsAreRetriedTenTimesAndAFailedCheckEndsTheRunAtOnce) {
  Open();
  RecordingPoller poller;
  auto* previous_poller = TQvOstrellasUtils::SetUpdateQueuePoller(&poller);
  TQvOstrellasUtils utils(true);

  // A lost connection during the opening check is not retried: a single CheckValid is seen, and
  // the poller is still resumed on the way out.
  service_.Script("CheckValid", {Reply::Drop()});
  EXPECT_THROW(utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, true, false),
               cem::ESOAPHTTPException);
  EXPECT_EQ(service_.Operations(), std::vector<std::string>{"CheckValid"});
  EXPECT_EQ(poller.calls, (std::vector<std::string>{"suspend", "resume"}));
  EXPECT_FALSE(utils.Processing());

  // Set as the default and not scripted, because a scripted reply is used once and every attempt
  // has to fail here.
  service_.SetDefault("InsertRecordStatus_mil", Reply::Drop());
  EXPECT_THROW(utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), false, true, false),
               cem::ESOAPHTTPException);
  const auto operations = service_.Operations();
  // The sum is 1 + 1 + 11: the eleven are the first try and ten retries, after which the transport
  // error itself leaves SyncAll in place of a summary.
  ASSERT_EQ(operations.size(),
            13u);  // the first check, the second check, 11 attempts at the first grave
  EXPECT_EQ(operations[1], "CheckValid");
  EXPECT_EQ(utils.SoapErrorCount(), 11);
  TQvOstrellasUtils::SetUpdateQueuePoller(previous_poller);
}

TEST_F(QvOstrellasUtils, OnlyTwentyRecordsUnderTheTestSwitch) {
  std::string graves;
  // Adds 30 graves, more than the limit of 20. Counting from 10 keeps the number at two digits, so
  // with the eleven zeros before it the level has its full 13.
  for (int i = 10; i < 40; ++i)
    graves +=
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR) values "
        "('OAK', 'Oak Hill', "
        "'00000000000" +
        std::to_string(i) + "', '0000000000001', '0000000000000', '0000000000000', 0);\n";
  Open(graves);
  SetArguments({"program", "-OSTREL_SEND_ONLY_20"});
  TQvOstrellasUtils utils(true);
  // Starts below any real percentage, so the last check also fails if the callback is never
  // called.
  double last = -1;
  utils.SetOnSyncStatus([&](double pct, const std::string&, const std::string&) { last = pct; });
  utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, true, false);
  EXPECT_EQ(Inserts().size(), 20u);
  // Progress still closes at 100 although part of the graves were never sent.
  EXPECT_EQ(last, 100);
}

TEST_F(QvOstrellasUtils, MissingPagesModeOnlyAsksForThePagesOfOccupantsWithoutALink) {
  Open(R"(
update CEMOCC set OCCUPANT_ID = 31;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values ('OAK', 1, 2, 'Linked', 32);
insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_URL, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (1, 'http://x', 'OAK', 1, 2);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('OAK', 1, 3, 'Never sent');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values ('OAK', 1, 4, 'No page', 33);
)");
  // Of the four occupants two are asked about: "Linked" has a link already and "Never sent" has no
  // id. The reply 0 means there is no page, so that row keeps an empty address.
  service_.Script("GetId", {Reply::Result("0"), Reply::Result("900")});  // No page, then Smith
  TQvOstrellasUtils utils(true);
  // Compared with a full run the last two arguments are swapped to false, true, and no insert is
  // sent.
  utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, false, true);

  EXPECT_EQ(service_.Operations(), (std::vector<std::string>{"CheckValid", "GetId", "GetId"}));
  // Request 0 is the check and request 1 the occupant without a page, so Smith with id 31 is
  // request 2.
  EXPECT_EQ(FakeOstrellasService::Field(service_.Requests()[2], "Id"), "31");
  EXPECT_EQ(
      Committed("select OSTRELURL from CEMOCC where OCCIDNBR = 1 order by OCCLEVEL"),
      (std::vector<std::string>{"http://memorials.test/Memorials/default.asp?Id=900", "", "", ""}));
}

}  // namespace

namespace {

TEST_F(QvOstrellasUtils, ACancelledRunSendsNoMoreButStillEndsAt100WithTheRefusalsSoFar) {
  Open(R"(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR)
  values ('OAK', 'Oak Hill', '0000000000001', '0000000000002', '0000000000005', '0000000000000', 0);
)");
  service_.Script("InsertRecordStatus_mil", {Reply::Result("INPUT ERROR")});
  TQvOstrellasUtils utils(true);
  std::vector<double> progress;
  utils.SetOnSyncStatus([&](double pct, const std::string&, const std::string&) {
    progress.push_back(pct);
    // The callback comes before the record is sent, so cancelling at the second call keeps the
    // second grave from going out.
    if (progress.size() == 2) utils.CancelProcessing();  // while the second grave is announced
  });
  try {
    utils.SyncAll(*cem::TCEMSetup::FindByPK("OAK"), true, true, false);
    ADD_FAILURE() << "no summary";
  } catch (const zin::EZinDetailedException& e) {
    EXPECT_EQ(e.SimpleMessage(), "1 error(s) occurred while sending data to Ostrellas.");
  }
  EXPECT_EQ(service_.Operations(),
            (std::vector<std::string>{"CheckValid", "InsertRecordStatus_mil"}));
  // Three calls: the first grave, the second one that was announced but not sent, and the closing
  // 100.
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress.back(), 100);
}

}  // namespace
