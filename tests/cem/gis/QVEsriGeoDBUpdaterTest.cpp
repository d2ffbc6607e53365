// The update-queue poller over a fresh database and a file geodatabase made
// in the test's folder: the queue pointer, batches and end codes, the values
// written into a grave's feature, failures, and when it stays idle.
#include "cem/gis/QVEsriGeoDBUpdater.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/utils/ZinDebug.h"

namespace cem {
namespace {

using gistest::GisStoreTest;
using gistest::ReadAttribute;

// Graves 1 to 4 of cemetery OAK; graves 1 and 2 are on the grave layer of
// map 1 (geo ids 501, 502), grave 3 on layer 2 whose row names no id
// attribute (so that writing it fails); grave 4 has no map link.
constexpr const char* kPollerGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'Oak Hill');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE, SITETYPECODE)
  values ('OAK', 'Oak Hill', 'A', '0000000000012', '0000000000000', '0000000000000', 1, 3, 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE, SITETYPECODE, OCCIDNBR)
  values ('OAK', 'Oak Hill', 'B', '0000000000001', '0000000000000', '0000000000000', 2, null, null, 5);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'Oak Hill', 'C', '0000000000001', '0000000000000', '0000000000000', 3);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'Oak Hill', 'D', '0000000000001', '0000000000000', '0000000000000', 4);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) values ('OAK', 5, 1, 'Smith', 'Ann');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME,
                           L1_ATTRIBUTE_NAME, L2_ATTRIBUTE_NAME, L3_ATTRIBUTE_NAME)
  values (1, 1, 'Graves', 'y', 'GEOID', '', 'section', 'lot');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME)
  values (2, 1, 'Other', 'y', '');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (1, 1, 'OAK', 1, 'y');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (2, 2, 'OAK', 2, 'y');
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 501);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 2, 502);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (3, 2, 3, 503);
delete from QV_UPDATE_QUEUES;
)SQL";

// Gives each test a map with one layer that can be written and one that cannot, and records what
// the poller reports: end codes for the main window and geo ids for the open map. In these tests
// code 1 means that a batch ended with entries still waiting, 0 that the poll is finished, and 2
// that a write failed.
class UpdateQueuePollerTest : public GisStoreTest {
 protected:
  void SetUp() override {
    GisStoreTest::SetUp();
    // The Graves rows fill the first four fields and leave the others unset, so a value found
    // there later was written by the poller. Sync id 0 is below any queue id used here, which lets
    // the first entry for a grave be written.
    gistest::MakeGeodatabase(GdbPath("oak.gdb"), {{"Graves",
                                                   {{"GEOID", OFTInteger},
                                                    {"SECTION", OFTString},
                                                    {"LOT", OFTString},
                                                    {"QVSYNCID", OFTInteger},
                                                    {"QVSTATUS", OFTString},
                                                    {"QVGRAVETYPE", OFTString},
                                                    {"QVADDRESS", OFTString},
                                                    {"QVOCCUPANT", OFTString}},
                                                   {{"501", "", "", "0"}, {"502", "", "", "0"}}},
                                                  {"Other", {{"GEOID", OFTInteger}}, {{"503"}}}});
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    // The script ends by emptying the queue, because linking a grave to a map queues that grave by
    // itself. Each test so starts with an empty queue and can choose its own ids.
    Database().RunSql(kPollerGraves);
    // Without this switch the poller stays idle.
    EsriUserOptions().SetUseESRI(true);
  }

  // Queue entries with these ids for these graves.
  void Queue(std::initializer_list<std::pair<int, int>> id_and_plot, int applied = 0) {
    // The ids are given by the test instead of drawn from the generator, so that the expected
    // pointer values are known. One applied value holds for all entries of a call.
    std::string sql;
    for (const auto& [id, plot] : id_and_plot) {
      sql += "insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (" +
             std::to_string(id) + ", 1, " + std::to_string(plot) + ", " + std::to_string(applied) +
             ");";
    }
    Database().RunSql(sql);
  }

  // A poller finds its queue pointer when it is made, so the queue must be filled before this call
  // for a test that checks the starting point. The callbacks write into members of the fixture,
  // and the poller must therefore not outlive the test.
  std::unique_ptr<TQVUpdateQueuePoller> MakePoller() {
    auto poller = std::make_unique<TQVUpdateQueuePoller>(Store());
    poller->SetMainWindowPost([this](int code) { end_codes_.push_back(code); });
    poller->SetFormNotify([this](std::int32_t geo_id) { geo_ids_.push_back(geo_id); }, true);
    return poller;
  }

  // The ids of the entries marked done, as "1;2;3;". Entries still waiting or marked otherwise do
  // not appear, and changes that were not committed are not seen.
  std::string Applied() {
    std::string text;
    for (const std::string& id :
         Committed("select QUEUEID from QV_UPDATE_QUEUES where APPLIED = 1 order by QUEUEID")) {
      text += id + ";";
    }
    return text;
  }

  // Clearing the map cache also means that a later poll has to open the geodatabase again.
  std::string Feature(int geo_id, const std::string& field) {
    MapSourceCache().Clear();  // releases the geodatabase before it is read back
    return ReadAttribute(GdbPath("oak.gdb"), geo_id == 503 ? "Other" : "Graves", "GEOID", geo_id,
                         field);
  }

  // In the order in which they were posted, so a test can tell how many polls or suspensions
  // reported.
  std::vector<int> end_codes_;
  std::vector<std::int32_t> geo_ids_;
};

// The pointer is the id just before the lowest waiting entry. With none waiting it is the highest
// applied id, and with no entries it is 0. With 1 and 2 done and 3 to 5 waiting it is 2.
TEST_F(UpdateQueuePollerTest, PointerStandsBeforeTheOldestUnappliedEntry) {
  OpenStore();
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 0);  // empty queue
  Queue({{1, 4}, {2, 4}}, 1);
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 2);  // all applied
  Queue({{3, 4}, {4, 4}, {5, 4}});
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 2);
  Database().RunSql("update QV_UPDATE_QUEUES set APPLIED = 0;");
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 0);
  // Only the plot entries count, and only APPLIED 0 (waiting) and 1 (done):
  // an entry of another kind, or one marked otherwise, moves nothing.
  Database().RunSql(
      "update QV_UPDATE_QUEUES set APPLIED = 1;"
      "insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (6, 2, null, 0);"
      "insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (7, 1, 4, 0);"
      "insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, APPLIED) values (8, 1, 4, 2);");
  // Entry 7 waits, so the pointer is 6. Had the entry of type 2 counted, its id 6 would have given
  // 5.
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 6);
  Database().RunSql("update QV_UPDATE_QUEUES set APPLIED = 1 where QUEUEID = 7;");
  // Nothing waits any more and 7 is the highest entry done. Entry 8, marked with 2, counts neither
  // as waiting nor as done.
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 7);
  // Far below the newest id the generator gave, it is still found.
  Database().RunSql("alter sequence qv_update_queues_ids restart with 5000;");
  EXPECT_EQ(MakePoller()->LastSeenQueueID(), 7);
}

// All entries are for grave 4, which has no map link. There is nothing to write, so they show the
// batch size and the marking by themselves.
TEST_F(UpdateQueuePollerTest, BatchesOfThreeAndEntriesWithoutMapAreMarkedOnly) {
  Queue({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}});
  OpenStore();
  std::vector<std::string> traced;
  Store().Database().SetTraceFlags(ibx::tfQPrepare | ibx::tfQExecute | ibx::tfStmt);
  // The lambda refers to a local vector, so the trace is taken off again as soon as the poll is
  // over and before the vector goes.
  Store().Database().SetOnTrace(
      [&traced](ibx::TTraceFlag, const std::string& text) { traced.push_back(text); });
  auto poller = MakePoller();
  EXPECT_EQ(poller->LastSeenQueueID(), 0);
  poller->SetProcessESRIUpdates(true);  // the first poll
  Store().Database().SetOnTrace(nullptr);
  // The batch query starts after the pointer, here 0, and orders by id; without that order "first
  // 3" could take later entries and the pointer would pass over earlier ones. The text is searched
  // for inside each trace line, since the trace may put more around it.
  const bool read_first_batch = std::any_of(traced.begin(), traced.end(), [](const auto& text) {
    return text.find(
               "select first 3 * from qv_update_queues_plots where queueid > 0\r\n order "
               "by queueid") != std::string::npos;
  });
  EXPECT_TRUE(read_first_batch);
  // Three of five entries are done and two wait, hence code 1. The next batch is left to another
  // poll.
  EXPECT_EQ(end_codes_, std::vector<int>({1}));
  EXPECT_EQ(Applied(), "1;2;3;");
  EXPECT_EQ(poller->LastSeenQueueID(), 3);
  // Takes entries 4 and 5, which is all that is left, and so ends with 0.
  poller->PollUpdateQueue();
  EXPECT_EQ(end_codes_, std::vector<int>({1, 0}));
  EXPECT_EQ(Applied(), "1;2;3;4;5;");
  // The open map is told about graves that were written, not about entries that were merely
  // marked.
  EXPECT_TRUE(geo_ids_.empty());
}

// Follows two graves from the queue into their features: one with codes and levels filled in, one
// with null codes and an occupant.
TEST_F(UpdateQueuePollerTest, WritesTheGravesValuesIntoItsFeature) {
  Queue({{1, 1}, {2, 2}});
  OpenStore();
  auto poller = MakePoller();
  poller->SetProcessESRIUpdates(true);
  EXPECT_EQ(end_codes_, std::vector<int>({0}));
  EXPECT_EQ(Applied(), "1;2;");
  EXPECT_EQ(geo_ids_, std::vector<std::int32_t>({501, 502}));
  EXPECT_EQ(Feature(501, "QVSTATUS"), "3");
  EXPECT_EQ(Feature(501, "QVGRAVETYPE"), "2");
  // The feature stores the id of the queue entry that wrote it, here 1. Later writes are compared
  // with this number.
  EXPECT_EQ(Feature(501, "QVSYNCID"), "1");
  // The address leaves out the level 1 name Oak Hill, strips the padding zeros from
  // '0000000000012' and drops levels that are zeros throughout.
  EXPECT_EQ(Feature(501, "QVADDRESS"), "A-12");
  // The layer row names the attributes 'section' and 'lot' in lower case, and they still match the
  // fields SECTION and LOT. Level 1 has no attribute name there and is not written.
  EXPECT_EQ(Feature(501, "SECTION"), "A");
  EXPECT_EQ(Feature(501, "LOT"), "12");
  EXPECT_EQ(Feature(502, "QVSTATUS"), "0");  // null codes
  EXPECT_EQ(Feature(502, "QVGRAVETYPE"), "0");
  // Grave 2 points to occupant 5, whose name is put together as last name, comma, first name.
  EXPECT_EQ(Feature(502, "QVOCCUPANT"), "Smith, Ann");

  // A status change queues the grave through its trigger.
  Database().RunSql("update CEMPLOT set STATUSCODE = 7 where PLOT_ID = 1;");
  // The trigger's entry gets a generated id, and the poll sees it because it lies beyond the
  // pointer, which the first poll left at 2.
  poller->PollUpdateQueue();
  EXPECT_EQ(Feature(501, "QVSTATUS"), "7");
}

// A reconnect replaces the data module's poller: the map linked through the
// created hook still hears of the graves the new poller writes.
TEST_F(UpdateQueuePollerTest, EveryNewPollerIsLinkedByTheCreatedHook) {
  std::vector<std::int32_t> redrawn;
  // The hook belongs to the class, not to one poller, so setting it affects pollers made anywhere
  // in the process. The setter hands back the one it replaces.
  const TQVUpdateQueuePoller::TCreatedHook previous =
      TQVUpdateQueuePoller::SetCreatedHook([&redrawn](TQVUpdateQueuePoller& poller) {
        poller.SetFormNotify([&redrawn](std::int32_t geo_id) { redrawn.push_back(geo_id); }, true);
      });
  // Puts the old hook back however the test ends; the test's own hook refers to a local vector and
  // must not stay behind. The struct holds a reference to the saved hook, which is declared
  // earlier and so lives longer.
  struct RestoreHook {
    const TQVUpdateQueuePoller::TCreatedHook& hook;
    ~RestoreHook() { TQVUpdateQueuePoller::SetCreatedHook(hook); }
  } restore{previous};
  Queue({{1, 1}});
  OpenStore();
  // Made directly, because MakePoller would set its own form callback in place of the one from the
  // hook.
  auto first = std::make_unique<TQVUpdateQueuePoller>(Store());
  first->SetProcessESRIUpdates(true);
  EXPECT_EQ(redrawn, std::vector<std::int32_t>({501}));
  // The old poller is gone before the new one is made, as at a reconnect. The 502 below can then
  // come from the second one alone.
  first.reset();

  Queue({{2, 2}});
  auto second = std::make_unique<TQVUpdateQueuePoller>(Store());
  second->SetProcessESRIUpdates(true);
  EXPECT_EQ(redrawn, std::vector<std::int32_t>({501, 502}));
}

// Entry 1 can be written, entry 2 is for grave 3 on the layer without an id attribute, and entry 3
// could be written again. All three are in one batch, so the failure comes in its middle.
TEST_F(UpdateQueuePollerTest, AFailedWriteEndsTheBatchAndKeepsTheEntry) {
  Queue({{1, 1}, {2, 3}, {3, 2}});
  OpenStore();
  auto poller = MakePoller();
  poller->SetProcessESRIUpdates(true);
  EXPECT_EQ(end_codes_, std::vector<int>({2}));
  EXPECT_EQ(Applied(), "1;");
  // The pointer stays before the failed entry, so the next poll starts with entry 2 again. What
  // was done before the failure stays marked.
  EXPECT_EQ(poller->LastSeenQueueID(), 1);
  EXPECT_EQ(geo_ids_, std::vector<std::int32_t>({501}));
  // Grave 502 belongs to entry 3 and is untouched: the batch stops at the failure instead of going
  // on to the next entry.
  EXPECT_EQ(Feature(502, "QVSYNCID"), "0");
}

// Entry 1 needs no map and would be marked on its own, yet it stays waiting: a map that cannot be
// opened leaves the whole batch unmarked.
TEST_F(UpdateQueuePollerTest, AMapThatCannotOpenKeepsTheBatchAndIdlesTheMaps) {
  Database().RunSql("update QV_MAPS set FILE_NAME = '" + GdbPath("gone.gdb") + "';");
  Queue({{1, 4}, {2, 1}});
  OpenStore();
  auto poller = MakePoller();
  // Switching on polls at once, so the error of opening the map comes out of this call. The flag
  // checked next is then already set, and it keeps later polls from trying again.
  EXPECT_THROW(poller->SetProcessESRIUpdates(true), EQVMapOpenError);
  EXPECT_TRUE(MapFunctionalityDisabled());
  EXPECT_TRUE(end_codes_.empty());
  EXPECT_EQ(Applied(), "");
  EXPECT_EQ(poller->LastSeenQueueID(), 0);
  poller->PollUpdateQueue();  // idle now
  EXPECT_TRUE(end_codes_.empty());
}

TEST_F(UpdateQueuePollerTest, AnEntryWhoseLayerRowIsUnknownIsPassedUnmarked) {
  OpenStore();
  // Loads the layer list into the cached map before layer 9 is added, so that the poller finds a
  // link to a layer the map does not know.
  MapSourceCache().MapById(1)->Layers();  // read before the new layer row exists
  Database().RunSql(
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, ID_ATTRIBUTE_NAME) "
      "values (9, 1, 'Late', 'GEOID');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, "
      "LAYER_ORDER, GRAVE_LEVEL_YN) values (3, 9, 'OAK', 3, 'y');"
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (4, 3, 4, 504);");
  const std::vector<std::string> queued = Committed("select QUEUEID from QV_UPDATE_QUEUES");
  ASSERT_EQ(queued.size(), 1u);  // the new link queued its grave
  const int queue_id = std::stoi(queued[0]);
  auto poller = MakePoller();
  // The id comes from the generator and is not known beforehand, so the expected pointers are
  // reckoned from it.
  EXPECT_EQ(poller->LastSeenQueueID(), queue_id - 1);
  poller->SetProcessESRIUpdates(true);
  EXPECT_EQ(end_codes_, std::vector<int>({0}));
  EXPECT_EQ(Applied(), "");
  // The pointer moves past the entry, which lets the queue go on, but the entry stays unmarked in
  // the table.
  EXPECT_EQ(poller->LastSeenQueueID(), queue_id);
  // The pointer is worked out from the table again. As the entry still waits, the pointer goes
  // back to just before it and the entry gets another chance.
  poller->ResetQueuePointer();
  EXPECT_EQ(poller->LastSeenQueueID(), queue_id - 1);
}

// Regression: an entry whose map row was deleted raised at every poll, so
// the queue never moved past it.
TEST_F(UpdateQueuePollerTest, AnEntryWhoseMapWasDeletedIsSkippedWithAWarning) {
  // The map row is deleted last, with the layer and link rows that lead to it left in place, so
  // grave 4 points to map 2 in vain. The final delete removes the entry that the new link queued.
  Database().RunSql(
      "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (2, 'Gone', '', 1);"
      "insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, ID_ATTRIBUTE_NAME) "
      "values (3, 2, 'Graves', 'GEOID');"
      "insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, "
      "LAYER_ORDER, GRAVE_LEVEL_YN) values (3, 3, 'OAK', 3, 'y');"
      "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
      "CEMPLOT_PLOTID, GEOID) values (4, 3, 4, 504);"
      "delete from QV_MAPS where QV_MAP_ID = 2;"
      "delete from QV_UPDATE_QUEUES;");
  Queue({{1, 4}, {2, 1}});
  const std::string log = Database().Folder() + "/poller.log";
  zin::SetLogFileName(log);
  // The log file name holds for the whole process; the destructor changes it even if a step
  // throws, so later tests do not write into this test's folder.
  struct RestoreLog {
    ~RestoreLog() { zin::SetLogFileName(""); }
  } restore_log;
  OpenStore();
  auto poller = MakePoller();
  poller->SetProcessESRIUpdates(true);
  EXPECT_EQ(end_codes_, std::vector<int>({0}));
  // Entry 1 is passed without being marked and entry 2 is written in the same poll. The pointer at
  // 2 keeps the skipped entry from coming up at the next poll.
  EXPECT_EQ(Applied(), "2;");
  EXPECT_EQ(poller->LastSeenQueueID(), 2);
  EXPECT_EQ(geo_ids_, std::vector<std::int32_t>({501}));
  std::ifstream file(log);
  // The extra parentheres around the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Update queue entry 1 skipped: map 2 not found"), std::string::npos) << text;
}

TEST_F(UpdateQueuePollerTest, StaysIdleWhenOffSuspendedOrMapsAreUnusable) {
  Queue({{1, 4}});
  OpenStore();
  struct Case {
    const char* name;
    bool process, use_esri, disabled, suspended;
  };
  // Each row spoils one condition and leaves the other three in order, so an idle poller can be
  // put down to that one. The single queue entry serves all rows, because none of them may apply
  // it.
  const Case cases[] = {{"not switched on", false, true, false, false},
                        {"maps not in use", true, false, false, false},
                        {"maps disabled", true, true, true, false},
                        {"suspended", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EsriUserOptions().SetUseESRI(c.use_esri);
    SetMapFunctionalityDisabled(c.disabled);
    auto poller = MakePoller();
    // Suspending posts a 0 of its own, which is why the recorded codes are cleared after it and
    // not before.
    if (c.suspended) poller->SuspendUpdates();
    end_codes_.clear();
    if (c.process) poller->SetProcessESRIUpdates(true);
    // Polls directly as well, so that the conditions are tested in the poll itself and not just
    // when it is switched on.
    poller->PollUpdateQueue();
    EXPECT_TRUE(end_codes_.empty());
    EXPECT_EQ(Applied(), "");
    if (c.suspended) {
      poller->SuspendUpdates();  // the second call posts nothing
      EXPECT_TRUE(end_codes_.empty());
    }
  }
  // Sets both switches outright, so the steps below do not depend on which case ran last.
  EsriUserOptions().SetUseESRI(true);
  SetMapFunctionalityDisabled(false);
  auto poller = MakePoller();
  poller->SuspendUpdates();
  // No poll is running, so the suspension is reported at once with a 0.
  EXPECT_EQ(end_codes_, std::vector<int>({0}));
  // Switched on while suspended: the setting is kept but nothing is polled. ResumeUpdates then
  // polls by itself, without a further call.
  poller->SetProcessESRIUpdates(true);
  EXPECT_EQ(Applied(), "");
  poller->ResumeUpdates();
  EXPECT_EQ(Applied(), "1;");
}

TEST_F(UpdateQueuePollerTest, SuspendedFromInsideAPollEndsThatPollWithEndCodeZero) {
  Queue({{1, 1}, {2, 1}, {3, 1}});
  OpenStore();
  auto poller = MakePoller();
  // The callback needs the poller that owns it. A plain pointer is enough, since the callback runs
  // only while that poller exists.
  TQVUpdateQueuePoller* raw = poller.get();
  // Takes the place of the fixture's callback, so geo_ids_ stays empty in this test.
  poller->SetFormNotify([raw](std::int32_t) { raw->SuspendUpdates(); }, true);
  poller->SetProcessESRIUpdates(true);
  // One 0 comes from the suspension and one from the end of the poll; further calls of
  // SuspendUpdates add none. The batch is not cut short: all three entries are marked.
  EXPECT_EQ(end_codes_, std::vector<int>({0, 0}));
  EXPECT_EQ(Applied(), "1;2;3;");
}

// The list is built by a static function from plain texts, so no store is needed.
TEST(UpdateQueueAttributeListTest, SixFixedAttributesInOrder) {
  rtl::TStringList list;
  // The levels "a" and "0000000000012" become A-12: the letter is raised, the zeros go, and the
  // two empty levels leave no trailing dash. The number 9 is the queue id and ends up in QVSYNCID.
  TQVUpdateQueuePoller::BuildAttributeList("Smith, Ann", "Jones", "a", "0000000000012", "", "", "0",
                                           "4", 9, list);
  // Text() closes each line with CR LF, the last one included.
  EXPECT_EQ(list.Text(),
            "QVOCCUPANT=Smith, Ann\r\nQVOWNERS=Jones\r\nQVADDRESS=A-12\r\nQVGRAVETYPE=0\r\n"
            "QVSTATUS=4\r\nQVSYNCID=9\r\n");
}

}  // namespace
}  // namespace cem
