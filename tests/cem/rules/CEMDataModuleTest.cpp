// The data module: temporary numbers replaced by per-cemetery numbers in the
// store's before-apply step, occupant levels, the undo of a failed unit of
// work, the event alerts, and the whole save pipeline of a new grave.
#include "cem/rules/CEMDataModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "cem/ddl/CEMTableObserver.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVDeed.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/RulesTestSupport.h"
#include "rtl/SysUtils.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// Seeds two cemeteries, OAK being the primary one, and lets a test build unsaved deeds, graves and
// occupants that carry temporary numbers. Numbers are given per cemetery, so two are needed to
// show that they do not mix.
class CEMDataModuleTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY) values"
        " ('OAK', 'Oakwood', 'Oakwood', 'Y');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY) values"
        " ('ELM', 'Elmwood', 'Elmwood', 'N');");
  }
  // Has to run before any of the row helpers, which need an open store. Events are switched off
  // first, and the entry classes are set before OpenStore because the helpers expect the caches to
  // create rows of those rule classes.
  TStorage& Open() {
    module_.SetUseIBEvents(false);
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_.AssignConnectionString(params);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    UseEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
    UseEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
    TStorage& store = OpenStore();
    return store;
  }
  void TearDown() override {
    // The handlers are cleared before the base class tears down, so nothing done there can call
    // back into the module. The store may be null if a test ended before opening it.
    if (CemStorage() != nullptr) {
      CemStorage()->SetOnBeforeApplyUpdates(nullptr);
      CemStorage()->SetOnAfterApplyUpdates(nullptr);
      CemStorage()->SetOnApplyUpdatesFailed(nullptr);
    }
    RulesStoreTest::TearDown();
  }
  // The deed number is temporary and counts down from -1, while CEMDEED_ID comes from the database
  // generator at once and does not change on save.
  TCEMded& NewDeed(const std::string& code) {
    auto* deed = RuleRow<TCEMded>(CemdeedCache(Store())->Add());
    deed->SetDeedcemcode(code);
    deed->SetDeedNbrStr(module_.NextDeedNbr());
    deed->SetCemdeedId(Store().GenID("CEMDEED_CEMDEED_IDS", 1));
    FillBlankTexts(*deed);
    return *deed;
  }
  // The deed argument is the deed number as stored, usually GetDeednbr() of a new deed, so that
  // the grave refers to the same temporary number. Level 3 is fixed at "1", so graves of one
  // cemetery need different l2 values.
  TCEMGrave& NewGrave(const std::string& code, const std::string& l2, const std::string& deed) {
    auto* grave = RuleRow<TCEMGrave>(CemplotCache(Store())->Add());
    grave->SetCode(code);
    grave->SetLevelStr(2, l2);
    grave->SetLevelStr(3, "1");
    grave->SetLevelStr(4, "");
    grave->SetLevelStr(5, "");
    grave->SetDeednbr(deed);
    // Takes the next temporary occupancy number, a negative one. Tests that stand for a stored
    // grave overwrite it with the real number afterwards.
    grave->SetOccidnbr(module_.NextOccIDNbr());
    grave->SetPlotId(Store().GenID("cemplot_plotids", 1));
    FillBlankTexts(*grave);
    return *grave;
  }
  // Copies the cemetery, levels and occupancy number from the grave at the time of the call, so
  // the grave's number must be set before its occupants are added. A negative level is a temporary
  // one that is replaced later.
  TCEMoc& NewOccupant(const TCEMGrave& grave, std::int32_t level, const std::string& name) {
    auto* occupant = RuleRow<TCEMoc>(CemoccCache(Store())->Add());
    occupant->SetNewRecordData(grave.GetCode(), grave.GetLevel1(), grave.GetLevelStr(2),
                               grave.GetLevelStr(3), "", "", "", grave.GetOccidnbr(), level);
    occupant->SetOcclname(name);
    occupant->SetOccupantId(Store().GenID("cemocc_occupantids", 1));
    FillBlankTexts(*occupant);
    return *occupant;
  }

  // Runs the web exporter on the test database (which no connection of this
  // process may hold); the script it wrote, or the exporter's output when it
  // failed.
  std::string ExportWeb() {
    const std::filesystem::path folder = std::filesystem::path(DatabasePath()).parent_path();
    const std::filesystem::path arguments = folder / "arguments.txt";
    // The unnamed stream closes the arguments file at the end of the statement, before the
    // exporter process opens it.
    std::ofstream(arguments) << "user=SYSDBA\npassword=masterkey\ndatabase=" << DatabasePath()
                             << "\n";
    std::filesystem::create_directories(folder / "export");
    const testsupport::ProcessResult run =
        testsupport::RunProcess({ZIN_RULES_WEBEXP, "@" + arguments.string()});
    // A failure comes back in place of the script, so the callers' line counts do not match and
    // their messages show the exporter's own output.
    if (run.exit_code != 0) return "QVWebExp failed: " + run.output;
    std::ifstream script(folder / "export" / "QVUPDATE.WEB", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(script), std::istreambuf_iterator<char>());
  }

  // Returns void because the ASSERT_ macros return from the function they are used in; the two
  // tests that call it do nothing afterwards.
  void ChangeSharedCertificate(int answer);

  TCEMDataModule module_;
};

// Only the text is put in lower case, so start must be passed in lower case. A last line without a
// line feed is still counted, and an empty text gives 0.
std::size_t LinesStartingWith(const std::string& text, const std::string& start) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (rtl::LowerCase(text.substr(at, start.size())) == start) ++count;
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

TEST_F(CEMDataModuleTest, TemporaryDeedAndOccupancyNumbersBecomeNumbersOfTheirCemetery) {
  Open();
  // The module hands out -1, -2 and -3 across both cemeteries, but the real numbers are counted
  // per cemetery: oak1 becomes 1, oak2 becomes 2 and elm1 becomes 1.
  TCEMded& oak1 = NewDeed("OAK");
  TCEMded& oak2 = NewDeed("OAK");
  TCEMded& elm1 = NewDeed("ELM");
  EXPECT_EQ(oak1.GetDeedNbrStr(), "-1");
  // Grave a refers to the second deed of OAK, so it must end up with deed 2. Following the wrong
  // temporary number would show in the CEMPLOT check below.
  TCEMGrave& a = NewGrave("OAK", "a", oak2.GetDeednbr());
  TCEMGrave& b = NewGrave("ELM", "b", elm1.GetDeednbr());
  NewOccupant(a, -1, "First");
  NewOccupant(a, -2, "Second");
  NewOccupant(b, -1, "Third");
  (void)oak1;
  Store().ApplyUpdates();

  // The counter rows read cemetery, type, highest number. Type 1 counts deeds and type 3
  // occupancies: OAK used two deeds and one occupancy, ELM one of each.
  EXPECT_EQ(Committed("select CTRLCEMCODE || ':' || CTRLTYPE || ':' || CTRLHIGHNBR from CEMCNTRL"
                      " order by CTRLCEMCODE, CTRLTYPE"),
            (std::vector<std::string>{"ELM:1:1", "ELM:3:1", "OAK:1:2", "OAK:3:1"}));
  EXPECT_EQ(
      Committed("select LEVEL2 || ':' || DEEDNBR || ':' || OCCIDNBR from CEMPLOT order by 1"),
      (std::vector<std::string>{"a:" + PackDeedNbr("2") + ":1", "b:" + PackDeedNbr("1") + ":1"}));
  // Temporary levels -1 and -2 become 1 and 2 within a grave, and each grave starts again at 1, so
  // Third gets level 1 in ELM.
  EXPECT_EQ(Committed("select OCCCEMCODE || ':' || OCCIDNBR || ':' || OCCLEVEL || ':' || OCCLNAME"
                      " from CEMOCC order by 1"),
            (std::vector<std::string>{"ELM:1:1:Third", "OAK:1:1:First", "OAK:1:2:Second"}));
  EXPECT_EQ(module_.NextDeedNbr(), "-1") << "the counters restart after a unit of work";
  EXPECT_EQ(module_.NextOccIDNbr(), -1);
  // The arguments are changed in place. The mappings of the finished save can still be asked for
  // although the counters have restarted: OAK with -1 and -2 gives occupancy 1, level 2.
  std::int32_t id = -1;
  std::int32_t level = -2;
  module_.MapCemCodeOccIDNbrOccLevel("OAK", id, level);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(level, 2);
}

TEST_F(CEMDataModuleTest, NewOccupantsOfAStoredGraveGoAboveItsHighestLevel) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 1, 'One', 501);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 2, 'Two', 502);");
  Open();
  TCEMGrave& grave = NewGrave("OAK", "c", "n/a");
  // Points the new grave at the stored occupancy 5, which already has levels 1 and 2, before its
  // new occupants copy the number.
  grave.SetOccidnbr(5);
  TCEMoc& third = NewOccupant(grave, -1, "Three");
  TCEMoc& fourth = NewOccupant(grave, -2, "Four");
  // Runs the level step by itself, without an apply. The highest level 2 is known only from the
  // database, so the step has to read it to reach 3 and 4.
  module_.AssignNewOccLevels();
  EXPECT_EQ(third.GetOcclevel(), 3);
  EXPECT_EQ(fourth.GetOcclevel(), 4);
}

// The filter reads of the level step keep the occupant cache's key index
// from one grave to the next; a key written through a result item (which
// shares its cached row's state) must still be seen by the next read.
TEST_F(CEMDataModuleTest, AFilterReadAfterAResultItemRekeyedItsRowDoesNotReadItTwice) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 1, 'One', 501);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 6, 1, 'Six', 601);");
  TStorage& store = Open();
  // Both reads load their rows into the occupant cache, so it holds 5/1 and 6/1 before the key is
  // changed.
  TCemocc* first = TCemocc_FilterBy_CodeOccIDNbr(store, "OAK", 5);
  TCemocc* second = TCemocc_FilterBy_CodeOccIDNbr(store, "OAK", 6);
  ASSERT_EQ(first->Count(), 1);
  ASSERT_EQ(second->Count(), 1);
  ASSERT_NE(dynamic_cast<TCEMoc*>(second->GetItem(0)), nullptr) << "items of the rule class";
  // Changes the key in memory from 6/1 to 6/2, while the database still holds 6/1. A key index not
  // updated here would take the stored row for one that had not been read yet.
  second->GetItem(0)->SetOcclevel(2);

  // The stored level 1 is the rekeyed row's: it is not read back.
  EXPECT_EQ(TCemocc_FilterBy_CodeOccIDNbr(store, "OAK", 6)->Count(), 0);
  // Still the two rows of the first reads; reading the stored 6/1 back as a separate row would
  // make three.
  EXPECT_EQ(NeedCache(CemoccCache(store)).Count(), 2);
  EXPECT_EQ(TCemocc_FilterBy_CodeOccIDNbr(store, "OAK", 5)->Count(), 1);
}

// Levels go grave by grave in cache order; two new occupants of one grave
// with the same temporary level each get their own, and the rows referring
// to that temporary level follow the later one.
TEST_F(CEMDataModuleTest, NewOccupantLevelsFollowCacheOrderGraveByGrave) {
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 1, 'One', 501);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 2, 'Two', 502);");
  TStorage& store = Open();
  TCEMGrave& oak5 = NewGrave("OAK", "c", "n/a");
  oak5.SetOccidnbr(5);
  TCEMGrave& elm7 = NewGrave("ELM", "d", "n/a");
  elm7.SetOccidnbr(7);
  TCEMGrave& oak8 = NewGrave("OAK", "e", "n/a");
  oak8.SetOccidnbr(8);
  // One new occupant: its grave, the level it is created with and the level it should have after
  // the level step.
  struct Case {
    TCEMGrave* grave;
    std::int32_t temporary;
    const char* name;
    std::int32_t level;
  };
  // OAK 5 has stored levels 1 and 2, so A, D and E get 3, 4 and 5 in cache order. In ELM 7
  // occupant F already has level 4, so B gets 5 although F was added later. OAK 8 has none, so C
  // and G get 1 and 2.
  const Case kCases[] = {{&oak5, -1, "A", 3}, {&elm7, -1, "B", 5}, {&oak8, -3, "C", 1},
                         {&oak5, -2, "D", 4}, {&oak5, -1, "E", 5}, {&elm7, 4, "F", 4},
                         {&oak8, -3, "G", 2}};
  std::vector<TCEMoc*> rows;
  for (const Case& c : kCases) rows.push_back(&NewOccupant(*c.grave, c.temporary, c.name));
  // Adds a caretaker that names an occupant by cemetery, occupancy number and level, possibly a
  // temporary level that the level step has to replace.
  auto refer = [&](const TCEMGrave& grave, std::int32_t level) {
    TCustomQvCaretaker* caretaker = QvCaretakersCache(store)->Add();
    caretaker->SetContactId(11);
    caretaker->SetOcccemcode(grave.GetCode());
    caretaker->SetOccidnbr(grave.GetOccidnbr());
    caretaker->SetOcclevel(level);
    FillBlankTexts(*caretaker);
    return caretaker;
  };
  // Level -1 of OAK 5 is shared by A and E, and -3 of OAK 8 by C and G. The caretakers therefore
  // follow E to 5 and G to 2.
  TCustomQvCaretaker* of_tie = refer(oak5, -1);
  TCustomQvCaretaker* of_oak8 = refer(oak8, -3);

  module_.AssignNewOccLevels();

  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(rows[i]->GetOcclevel(), kCases[i].level);
  }
  EXPECT_EQ(of_tie->GetOcclevel(), 5);
  EXPECT_EQ(of_oak8->GetOcclevel(), 2);
  // Keys are cemetery, occupancy number and temporary level. A first entered OAK_5_-1=3, which E
  // overwrote with 5 in the same place. F has no entry because its level was not temporary.
  EXPECT_EQ(module_.shOccLevelMaps.Text(),
            "OAK_5_-1=5\r\nOAK_5_-2=4\r\nOAK_8_-3=2\r\nELM_7_-1=5\r\n");
  // The cemeteries in cache order; the graves of the last one, likewise.
  EXPECT_EQ(module_.shCemCodes.Text(), "OAK\r\nELM\r\n");
  // The occupancy list is refilled for each cemetery, so after the step it holds only the 7 of ELM
  // and not the 5 and 8 of OAK.
  EXPECT_EQ(module_.shOccIDNbrs.Text(), "7\r\n");
  // The occupancy number is already a real one here, so only the level has to be translated: -3 on
  // grave 8 gives 2.
  std::int32_t id = 8;
  std::int32_t level = -3;
  module_.MapCemCodeOccIDNbrOccLevel("OAK", id, level);
  EXPECT_EQ(level, 2);

  // A row referring to a temporary level that no new occupant had is refused.
  refer(elm7, -9);
  // Written as try and catch because the message is checked too: it names the key that was not
  // found. ADD_FAILURE reports the case in which nothing is thrown.
  try {
    module_.AssignNewOccLevels();
    ADD_FAILURE() << "the orphan reference was accepted";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "TCEMDataModule: no new occupant level for ELM_7_-9");
  }
}

// A save that outlasts the transaction's idle limit (the before-apply step
// here moves the transaction's clock past it after reserving the numbers)
// stores the rows and the counters that gave their numbers together.
TEST_F(CEMDataModuleTest, ASaveLongerThanTheIdleLimitCommitsCountersAndRowsTogether) {
  TStorage& store = Open();
  const int idle_limit = store.Transaction().IdleTimer();
  // Puts the limit and the clock back however the test ends, even by an exception. The clock
  // lambda below refers to the local variable now, so it must not stay in the store after this
  // function.
  struct RestoreIdleLimit {
    TStorage& store;
    int limit;
    ~RestoreIdleLimit() {
      store.Transaction().SetIdleTimer(limit);
      store.Transaction().SetClock({});
    }
  } restore{store, idle_limit};
  auto now = std::chrono::steady_clock::now();
  store.Transaction().SetClock([&now] { return now; });
  store.Transaction().SetIdleTimer(1000);
  // This replaces the handler in the store, so it has to run the module's own step itself. The
  // clock then jumps two seconds, past the limit set above, at a point where the numbers are
  // reserved but the rows are not yet written.
  store.SetOnBeforeApplyUpdates([this, &now](rtl::TObject*) {
    module_.OnBeforeApplyUpdates();
    now += std::chrono::seconds(2);
  });
  TCEMded& deed = NewDeed("OAK");
  TCEMGrave& grave = NewGrave("OAK", "a", deed.GetDeednbr());
  NewOccupant(grave, -1, "Slow");

  store.ApplyUpdates();

  EXPECT_EQ(Committed("select CTRLCEMCODE || ':' || CTRLTYPE || ':' || CTRLHIGHNBR from CEMCNTRL"
                      " order by CTRLCEMCODE, CTRLTYPE"),
            (std::vector<std::string>{"OAK:1:1", "OAK:3:1"}));
  EXPECT_EQ(Committed("select DEEDNBR || ':' || OCCIDNBR from CEMPLOT"),
            (std::vector<std::string>{PackDeedNbr("1") + ":1"}));
  EXPECT_EQ(Committed("select OCCIDNBR || ':' || OCCLEVEL from CEMOCC"),
            (std::vector<std::string>{"1:1"}));
}

TEST_F(CEMDataModuleTest, AFailedUnitOfWorkGetsItsTemporaryNumbersBack) {
  // The stored occupant 9/1 is the key that the unsaved one collides with below.
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 9, 1, 'Stored', 900);");
  TStorage& store = Open();
  TCEMded& deed = NewDeed("OAK");
  TCEMGrave& grave = NewGrave("OAK", "a", deed.GetDeednbr());
  // An occupant whose key is already stored: its insert fails after the
  // numbers were reserved.
  TCEMoc& orphan = NewOccupant(grave, 1, "Twice");
  // Level 1 is not temporary, so the level step leaves it alone and the key OAK, 9, 1 reaches the
  // insert unchanged.
  orphan.SetOccidnbr(9);
  EXPECT_ANY_THROW(store.ApplyUpdates());
  // The cached rows must carry their temporary numbers again, since the next apply replaces those.
  // Keeping the numbers of the failed attempt would leave rows whose reservation was rolled back.
  EXPECT_EQ(deed.GetDeednbr(), "-1");
  EXPECT_EQ(grave.GetDeednbr(), "-1");
  EXPECT_EQ(grave.GetOccidnbr(), -1);
  EXPECT_TRUE(Committed("select CTRLHIGHNBR from CEMCNTRL").empty()) << "nothing reserved";

  // With the colliding row gone the same deed and grave can be applied again. They get number 1,
  // so the failed attempt used up no number.
  CemoccCache(store)->DeletePK(&orphan);
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select DEEDNBR || ':' || OCCIDNBR from CEMPLOT"),
            (std::vector<std::string>{PackDeedNbr("1") + ":1"}));
  EXPECT_EQ(Committed("select DEEDNBR from CEMDEED"), (std::vector<std::string>{PackDeedNbr("1")}));
}

TEST_F(CEMDataModuleTest, EventsReachTheAlerterAndTheStatusCache) {
  Open();
  // The alerter exists after this call even though Open switched the database events off.
  module_.ConnectToData();
  ASSERT_NE(module_.TableAlerter(), nullptr);
  std::vector<std::string> seen;
  zin::TCEMObserver observer;
  observer.SetEventName("cemstat");
  observer.SetEnabled(true);
  observer.SetOnChange([&](zin::TCEMObserver& sender) { seen.push_back(sender.EventName()); });
  module_.TableAlerter()->RegisterObserver(&observer);
  // The handler is called directly, so no database event is involved. The second name, "qvqueue",
  // must not reach an observer that was set up for "cemstat".
  module_.CEMEventsEventAlert("cemstat");
  module_.CEMEventsEventAlert("qvqueue");
  EXPECT_EQ(seen, (std::vector<std::string>{"cemstat"}));
  // The observer is a local object registered by address, so it has to be taken out while it is
  // still alive.
  module_.TableAlerter()->UnRegisterObserver(&observer);
  module_.CloseData();
}

// A new grave with a new deed, two owners, two occupants, a caretaker and a
// note, saved in one unit of work through the grave rules: every row is
// stored with real numbers.
TEST_F(CEMDataModuleTest, ANewGraveSavesWithItsDeedOwnersOccupantsCaretakerAndNote) {
  Database().RunSql(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (11, 'Smith', 'Ann');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (12, 'Smith', 'Bob');"
      "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
      " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General', 'GENERAL', 'y');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values"
      " (1, 'Occupied', 'y');"
      "update QV_OPTIONS set WEBEXPORTPATH = '" +
      (std::filesystem::path(DatabasePath()).parent_path() / "export").string() +
      "/', EXPORTSINCEDATE = date '0100-01-01';");
  // This first export runs before the new rows exist and is recognised by its truncate statements.
  // The second export at the end then has just the new rows to carry.
  const std::string full = ExportWeb();
  ASSERT_GT(LinesStartingWith(full, "truncate table "), 0u) << full;
  TStorage& store = Open();
  std::unique_ptr<TCEMGraveBusinessRules> rules = TCEMGraveBusinessRules::CreateEmpty();
  rules->SetMode(TMode::mAddMode);
  rules->AfterInsert();
  TCEMGrave& grave = *rules->CEMGrave();
  EXPECT_EQ(grave.GetCode(), "OAK") << "the primary cemetery";
  EXPECT_GT(grave.GetPlotId(), 0) << "a new grave has its id at once";
  grave.SetLevelStr(2, "B");
  grave.SetLevelStr(3, "7");
  grave.SetLevelStr(4, "");
  grave.SetLevelStr(5, "");
  // Set before the occupants and the caretaker are added, because they copy the grave's occupancy
  // number.
  grave.SetOccidnbr(module_.NextOccIDNbr());
  grave.SetStatuscode(1);
  grave.SetCertificateNbrStr("500");
  // These two texts belong to the deed, not to the grave row; after the save they are expected in
  // CEMDEED as ORIGINAL_OWNER and CHECKNBR.
  grave.QvDeed().OriginalOwnerStr = "Ann Smith";
  grave.QvDeed().CheckNbrStr = "42";
  FillBlankTexts(grave);
  rules->PlotOwnersList().AddContact(11, "OAK", "", true, false);
  rules->PlotOwnersList().AddContact(12, "OAK", "", true, false);

  TCEMoc& first = NewOccupant(grave, -1, "Ann");
  TCEMoc& second = NewOccupant(grave, -2, "Bob");
  TCustomQvCaretaker* caretaker = QvCaretakersCache(store)->Add();
  caretaker->SetContactId(12);
  caretaker->SetOcccemcode("OAK");
  caretaker->SetOccidnbr(grave.GetOccidnbr());
  // Refers to Bob by his temporary level -2. The save must change the caretaker together with the
  // occupant, which gives level 2 in the check below.
  caretaker->SetOcclevel(second.GetOcclevel());
  FillBlankTexts(*caretaker);
  TCustomQvNote* note = QvNotesCache(store)->Add();
  note->SetPlotId(grave.GetPlotId());
  note->SetNote("Flowers every spring");
  note->SetQvCategoryId(3);
  FillBlankTexts(*note);
  (void)first;

  rules->Validate();
  rules->Save();
  // Save leaves the deed number temporary; the real one is given when the store applies its
  // updates.
  EXPECT_EQ(grave.GetDeednbr(), "-1") << "a new deed with a temporary number";
  // A successful apply frees the cached rows the rules are bound to: the rules
  // go first, as a form drops its rules before it reloads after a save.
  rules.reset();
  store.ApplyUpdates();

  const std::string deed = PackDeedNbr("1");
  EXPECT_EQ(Committed("select DEEDCEMCODE || ':' || DEEDNBR || ':' || CERTIFICATENBR || ':' ||"
                      " CHECKNBR || ':' || ORIGINAL_OWNER from CEMDEED"),
            (std::vector<std::string>{"OAK:" + deed + ":" + PackCertificateNbr("500") +
                                      ":42:Ann Smith"}));
  EXPECT_EQ(Committed("select DEEDNBR || ':' || OCCIDNBR from CEMPLOT"),
            (std::vector<std::string>{deed + ":1"}));
  // Both owners were added before the deed had a real number, so their link rows must have been
  // changed to deed 1 along with the deed.
  EXPECT_EQ(Committed("select CONTACT_ID || ':' || DEEDNBR || ':' || ISOWNER"
                      " from QV_CONTACTS_DEEDS order by CONTACT_ID"),
            (std::vector<std::string>{"11:" + deed + ":Y", "12:" + deed + ":Y"}));
  EXPECT_EQ(Committed("select OCCIDNBR || ':' || OCCLEVEL || ':' || OCCLNAME from CEMOCC"
                      " order by OCCLEVEL"),
            (std::vector<std::string>{"1:1:Ann", "1:2:Bob"}));
  // The key's value is not predictable, so only its sign is checked. The trim is needed because
  // Firebird pads the shorter literal 'key' to the length of 'negative'.
  EXPECT_EQ(Committed("select CONTACT_ID || ':' || OCCIDNBR || ':' || OCCLEVEL ||"
                      " ':' || trim(iif(CARETAKER_ID > 0, 'key', 'negative')) from QV_CARETAKERS"),
            (std::vector<std::string>{"12:1:2:key"}));
  EXPECT_EQ(Committed("select NOTE from QV_NOTES where PLOT_ID = (select PLOT_ID from CEMPLOT)"),
            (std::vector<std::string>{"Flowers every spring"}));

  // The next incremental export carries the new rows.
  store.Close();
  const std::string incremental = ExportWeb();
  EXPECT_EQ(LinesStartingWith(incremental, "truncate table "), 0u) << incremental;
  // The counts match what was saved: one grave, one deed and two occupants. The absence of
  // truncate lines shows that the run was incremental.
  EXPECT_EQ(LinesStartingWith(incremental, "insert into cemplot "), 1u) << incremental;
  EXPECT_EQ(LinesStartingWith(incremental, "insert into cemdeed "), 1u) << incremental;
  EXPECT_EQ(LinesStartingWith(incremental, "insert into cemocc "), 2u) << incremental;
}

// A certificate number typed on one grave of a deed shared by two graves:
// yes renames the deed, no splits this grave onto a new deed of its own.
void CEMDataModuleTest::ChangeSharedCertificate(int answer) {
  const std::string one = "0000000000000001";
  const std::string hundred = "0000000000000100";
  // The counter row says that deed number 1 of OAK is taken, so a split has to get number 2.
  // Without it the new deed would be numbered 1 and collide with the stored one.
  Database().RunSql(
      "insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR) values ('OAK', 1, 1);"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CEMDEED_ID) values"
      " ('OAK', '" +
      one + "', '" + hundred +
      "', 1);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, PLOT_ID)"
      " values ('OAK', 'Oakwood', 'a', 'b', 'c', 'd', '" +
      one +
      "', 1);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, PLOT_ID)"
      " values ('OAK', 'Oakwood', 'e', 'b', 'c', 'd', '" +
      one + "', 2);");
  TStorage& store = Open();
  // The padded numbers in the SQL are written out by hand, so the test stops here if packing gives
  // another width.
  ASSERT_EQ(PackDeedNbr("1"), one) << "the deed-number width the fixture assumes";
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  EXPECT_EQ(grave->GetCertificateNbrStr(), "100");
  auto rules = std::make_unique<TCEMGraveBusinessRules>(grave);
  rules->SetMode(TMode::mEditMode);
  std::vector<std::string> asked;
  // The question is asked from inside SetCertificateNbrStr, so the handler must be in place before
  // the number changes. It records the text and answers for the user.
  grave->SetOnAskQuestion([&](rtl::TObject*, const std::string& question, int& result) {
    asked.push_back(question);
    result = answer;
  });
  grave->SetCertificateNbrStr("200");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(TCEMGrave::IsMoreThanOneDeed(asked[0]));
  rules->Save();
  rules.reset();  // the apply frees the rows the rules are bound to
  store.ApplyUpdates();

  const std::string two_hundred = PackCertificateNbr("200");
  // Yes keeps one deed: deed 1 changes its certificate number from 100 to 200, and both graves
  // still refer to it.
  if (answer == zin::mrYes) {
    EXPECT_EQ(Committed("select DEEDNBR || ':' || CERTIFICATENBR from CEMDEED"),
              (std::vector<std::string>{one + ":" + two_hundred}));
    EXPECT_EQ(Committed("select DEEDNBR from CEMPLOT order by PLOT_ID"),
              (std::vector<std::string>{one, one}));
  } else {
    // No leaves deed 1 with certificate 100 for the second grave, while the edited grave moves to
    // the new deed 2 with certificate 200.
    const std::string two = PackDeedNbr("2");
    EXPECT_EQ(Committed("select DEEDNBR || ':' || CERTIFICATENBR from CEMDEED order by 1"),
              (std::vector<std::string>{one + ":" + hundred, two + ":" + two_hundred}));
    EXPECT_EQ(Committed("select DEEDNBR from CEMPLOT order by PLOT_ID"),
              (std::vector<std::string>{two, one}));
  }
}

TEST_F(CEMDataModuleTest, YesToTheSharedDeedQuestionRenamesTheDeed) {
  ChangeSharedCertificate(zin::mrYes);
}

TEST_F(CEMDataModuleTest, NoToTheSharedDeedQuestionSplitsTheGraveOntoANewDeed) {
  ChangeSharedCertificate(zin::mrNo);
}

}  // namespace
}  // namespace cem
