// The mass edit service: typed values read from what a person typed, the
// save of exactly those values, and the graves another desk changed after
// they were read, on two connections to one database.
#include "cem/rules/CEMGraveMassEdit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace grave_mass_edit_test {

// Follows a mass edit from typed text to stored rows. ReadMassEditDate and ReadMassEditPrice turn
// text into values or throw an EValidationException. GraveMassEdit then reads graves as pairs of
// read and wanted values, the caller changes the wanted side, and Save writes the differences and
// returns the counts and conflicts that GraveMassEditConflictReport puts into words. The fixture
// holds two connections to one database, so that a grave can change between ReadGraves and Save.
constexpr std::int64_t kMaxRaw = INT64_MAX;

TEST(GraveMassEditInputTest, TypedDatesAndPricesAreReadOrRefusedNamingFieldAndText) {
  // Blank text is a valid entry that asks for the blank date. The next date is read month first,
  // so 3/4/2020 is the 4th of March.
  EXPECT_EQ(ReadMassEditDate("Date of Status", " "), zin::kBlankDate);
  EXPECT_EQ(ReadMassEditDate("Date of Status", "3/4/2020"), rtl::EncodeDate(2020, 3, 4));
  try {
    ReadMassEditDate("Date of Status", "13/45/2020");
    ADD_FAILURE() << "an invalid date was taken";
  } catch (const zin::rules::EValidationException& e) {
    EXPECT_EQ(e.Message(), "Date of Status: '13/45/2020' is not a valid date.");
  }

  struct Case {
    const char* text;
    std::int64_t raw;
  };
  // Raw counts ten-thousandths: $1,250.00 is 1250 * 10000 = 12500000, and brackets make an amount
  // negative, so (5) is -50000. The last two amounts have 19 digits, more than a double can hold,
  // so they come out right only if the text is never turned into a double on the way.
  const Case amounts[] = {
      {"", 0},       {"$1,250.00", 12500000},           {"(5)", -50000},
      {"0.0001", 1}, {"922337203685477.5807", kMaxRaw}, {"$922,337,203,685,477.5807", kMaxRaw}};
  for (const Case& c : amounts) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadMassEditPrice("Purchase Price", c.text).Raw(), c.raw);
  }
  // The first text is one ten-thousandth above the largest amount, the smallest step that
  // overflows. "(-5)" is refused because it gives the sign twice, though "(5)" alone is taken.
  for (const char* text : {"922337203685477.5808", "1e300", "ten", "(-5)"}) {
    SCOPED_TRACE(text);
    try {
      ReadMassEditPrice("Purchase Price", text);
      ADD_FAILURE() << "taken";
    } catch (const zin::rules::EValidationException& e) {
      // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
      // rest of the message open.
      EXPECT_EQ(
          e.Message().rfind(std::string("Purchase Price: '") + text + "' is not an amount", 0), 0u)
          << e.Message();
    }
  }
}

// Graves OAK 1/1 and 1/2, and a second desk on its own connection to the
// same database.
class GraveMassEditTest : public RulesStoreTest {
 protected:
  // Both graves start with status 1, price 100 and the edit stamp OLDUSER. The tests tell a
  // written grave from an untouched one by whether that stamp is still there.
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (1, 'Sold', 'SOLD');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (2, 'Vacant', 'VACANT');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (3, 'Held', 'HELD');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE,
  PURCHASEPRICE, DATEOFSTATUS, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  1, 1, 100, '2001-02-03', '2001-01-01 00:00:00', 'OLDUSER');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE,
  PURCHASEPRICE, DATEOFSTATUS, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
  2, 1, 100, '2001-02-03', '2001-01-01 00:00:00', 'OLDUSER');
)SQL");
    OpenStore();
    // The second desk opens the same database file as the store. Its user name is the one the
    // conflict report later shows as the person who made the change.
    other_desk_.Database().SetDatabaseName(DatabasePath());
    other_desk_.Database().Params().Add("user_name=SYSDBA");
    other_desk_.Open();
  }
  // Closes the second connection before the base class tears down its own side, so that no
  // connection outlives the fixture's database.
  void TearDown() override {
    other_desk_.Close();
    RulesStoreTest::TearDown();
  }

  std::string Column(int plot_id, const std::string& column) {
    const auto values =
        Committed("select " + column + " from CEMPLOT where PLOT_ID = " + std::to_string(plot_id));
    return values.empty() ? std::string("<none>") : values[0];
  }

  TStorage other_desk_{CemStoreSchema(), false};
};

TEST_F(GraveMassEditTest, WritesTheTypedValuesExactlyAndOnlyChangedGraves) {
  GraveMassEdit edit(Store());
  // The condition is SQL text, and its columns carry the prefix p for the grave table.
  std::vector<GraveMassEditGrave> graves = edit.ReadGraves("p.PLOT_ID in (1, 2)");
  ASSERT_EQ(graves.size(), 2u);
  EXPECT_EQ(graves[0].plot_id, 1);
  EXPECT_EQ(graves[0].read.status_code, 1);
  EXPECT_EQ(graves[0].read.purchase_price.Raw(), 1000000);
  EXPECT_EQ(graves[0].read.date_of_status, rtl::EncodeDate(2001, 2, 3));
  // The largest amount the currency holds, and the blank date asked for on purpose.
  graves[0].wanted.purchase_price = rtl::Currency::FromRaw(kMaxRaw);
  graves[0].wanted.date_of_status = zin::kBlankDate;
  graves[0].wanted.date_of_status_est = true;
  graves[0].wanted.status_code = 2;
  std::vector<int> progress;
  // Each progress call is packed into one number, current * 10 + total: 1 of 2 gives 12 and 2 of 2
  // gives 22. Both are expected although only one grave changes, so unchanged graves count as
  // progress too.
  const GraveMassEditResult result =
      edit.Save(graves, [&](int current, int total) { progress.push_back(current * 10 + total); });

  EXPECT_EQ(result.changed, 1);
  // An index into the vector passed to Save, not a plot id: grave 1 stands at position 0.
  EXPECT_EQ(result.first_changed, 0u);
  EXPECT_TRUE(result.conflicts.empty());
  EXPECT_EQ(progress, (std::vector<int>{12, 22}));
  EXPECT_EQ(Column(1, "PURCHASEPRICE"), "922337203685477.5807");
  // The blank date is stored as a real date in the year 100, not as null.
  EXPECT_EQ(Column(1, "extract(year from DATEOFSTATUS)"), "100");
  EXPECT_EQ(Column(1, "DATEOFSTATUSEST"), "Y");
  EXPECT_EQ(Column(1, "STATUSCODE"), "2");
  EXPECT_NE(Column(1, "LASTEDITUSER"), "OLDUSER");
  // Unchanged: not written, no new stamp.
  EXPECT_EQ(Column(2, "LASTEDITUSER"), "OLDUSER");
  EXPECT_EQ(GraveMassEditConflictReport(result, {}), "");
}

// The review counts the graves a condition selects and offers the types and
// statuses above 0 (the schema's own code 0 is left out) by name.
TEST_F(GraveMassEditTest, CountsTheSelectedGravesAndReadsTheCodesByName) {
  Database().RunSql(
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPENAME_UPPER)"
      " values (4, 'Urn', 'URN');"
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPENAME_UPPER)"
      " values (5, 'Crypt', 'CRYPT');");
  GraveMassEdit edit(Store());
  // An empty condition selects all graves, here the two from SetUp.
  EXPECT_EQ(edit.CountGraves(""), 2);
  EXPECT_EQ(edit.CountGraves("p.PLOT_ID = 2"), 1);
  EXPECT_EQ(edit.CountGraves("p.PLOT_ID = 9"), 0);
  const GraveMassEditCodes codes = edit.ReadCodes();
  // The order is by name and not by code, so Crypt (5) comes before Urn (4).
  EXPECT_EQ(codes.site_types, (std::vector<GraveMassEditCode>{{5, "Crypt"}, {4, "Urn"}}));
  EXPECT_EQ(codes.statuses,
            (std::vector<GraveMassEditCode>{{3, "Held"}, {1, "Sold"}, {2, "Vacant"}}));
}

// A conflict is judged by field, not by row. Status of grave 1 was read as 1, is now 3 and should
// become 2, so Save leaves it alone. On grave 2 the other desk touched only the price, so the new
// status goes in beside it.
TEST_F(GraveMassEditTest, GravesAnotherDeskChangedAfterTheReviewAreLeftAndReported) {
  GraveMassEdit edit(Store());
  std::vector<GraveMassEditGrave> graves = edit.ReadGraves("p.PLOT_ID in (1, 2)");
  ASSERT_EQ(graves.size(), 2u);
  for (GraveMassEditGrave& grave : graves) grave.wanted.status_code = 2;

  // The other desk reads the same graves after the review and saves first:
  // grave 1 gets another status, grave 2 only another price.
  GraveMassEdit other(other_desk_);
  std::vector<GraveMassEditGrave> theirs = other.ReadGraves("p.PLOT_ID in (1, 2)");
  ASSERT_EQ(theirs.size(), 2u);
  theirs[0].wanted.status_code = 3;
  theirs[1].wanted.purchase_price = rtl::Currency::FromRaw(2500000);
  // Saving here, after the first desk's ReadGraves and before its Save, is what makes the first
  // desk's read values stale.
  ASSERT_EQ(other.Save(theirs).changed, 2);

  const GraveMassEditResult result = edit.Save(graves);
  ASSERT_EQ(result.conflicts.size(), 1u);
  EXPECT_EQ(result.conflicts[0].index, 0u);
  EXPECT_FALSE(result.conflicts[0].error.RowDeleted());
  // Grave 1 keeps the other desk's status; grave 2 takes the new status and
  // keeps the other desk's price.
  EXPECT_EQ(Column(1, "STATUSCODE"), "3");
  EXPECT_EQ(Column(2, "STATUSCODE"), "2");
  // The cast drops the decimals, so the text does not depend on the column's scale: raw 2500000 /
  // 10000 = 250.
  EXPECT_EQ(Column(2, "cast(PURCHASEPRICE as integer)"), "250");
  EXPECT_EQ(result.changed, 1);
  // Grave 1 was skipped as a conflict, so the first changed position is 1 and the count above is
  // one.
  EXPECT_EQ(result.first_changed, 1u);
  // The callback names each conflict by its index in the saved vector, and the report puts each on
  // a line of its own with the user and the time.
  const std::string report = GraveMassEditConflictReport(
      result, [](std::size_t index) { return "Row " + std::to_string(index); });
  EXPECT_NE(report.find("changed or deleted by another user"), std::string::npos) << report;
  EXPECT_NE(report.find("\nRow 0: changed by SYSDBA at "), std::string::npos) << report;
}

TEST_F(GraveMassEditTest, AGraveAnotherDeskDeletedIsReportedAndNothingIsWritten) {
  GraveMassEdit edit(Store());
  std::vector<GraveMassEditGrave> graves = edit.ReadGraves("p.PLOT_ID = 1");
  ASSERT_EQ(graves.size(), 1u);
  graves[0].wanted.status_code = 2;
  Database().RunSql("delete from CEMPLOT where PLOT_ID = 1;");

  // The row is gone by now, so Save reports a conflict marked RowDeleted instead of throwing, and
  // does not insert the grave again.
  const GraveMassEditResult result = edit.Save(graves);
  EXPECT_EQ(result.changed, 0);
  ASSERT_EQ(result.conflicts.size(), 1u);
  EXPECT_TRUE(result.conflicts[0].error.RowDeleted());
  EXPECT_EQ(Column(1, "STATUSCODE"), "<none>");
  const std::string report = GraveMassEditConflictReport(result, {});
  EXPECT_NE(report.find(": deleted"), std::string::npos) << report;
  // The store's transaction was left with nothing open.
  EXPECT_FALSE(Store().Transaction().InTransaction());
}

}  // namespace grave_mass_edit_test
}  // namespace cem
