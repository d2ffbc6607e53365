/*
 * Checks how named filter texts are saved, listed, read and deleted in SY_RPT_FILTERS. A filter is
 * known by its dialog context together with its name, and its numeric key stays the same when the
 * text is saved again. The tests write through the functions under test and then compare either
 * their answers or the raw table rows. Some rows are also changed by direct SQL, to stand for
 * writers outside this store.
 */
#include "cem/search/QVSavedFilters.h"

#include <gtest/gtest.h>

#include "SearchTestSupport.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

constexpr const char* kGraves = "TQVGravesFilterForm";

class QVSavedFiltersTest : public SearchDatabaseTest {
 protected:
  // The base SetUp has to run first, since the store is opened on the database it prepares.
  void SetUp() override {
    SearchDatabaseTest::SetUp();
    OpenSearchStore();
  }
  // Reads the table with plain SQL, so a mistake shared by the save and read functions can't hide
  // itself. Each row becomes one string in key order.
  Lines Rows() {
    return Selected(
        "select FILTER_ID || ' ' || FILTER_CONTEXT || ' ' || FILTER_NAME || ' ' || FILTER_TEXT "
        "from SY_RPT_FILTERS order by FILTER_ID");
  }
};

TEST_F(QVSavedFiltersTest, SavingStoresTheEncodedLinesAndKeepsTheKey) {
  const rtl::TStringList lines{"CBFILTER=Smith plots", "CBSORTBY1=Location"};
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "Smith plots", zin::UrlEncodeList(lines)));
  const int key = SavedFilterId(Store(), kGraves, "Smith plots");
  // The encoding turns "=" into %3d and a blank into "+", and joins the lines with "&", so the
  // whole list fits in one text value.
  EXPECT_EQ(Rows(), (Lines{std::to_string(key) + " TQVGravesFilterForm Smith plots "
                                                 "CBFILTER%3dSmith+plots&CBSORTBY1%3dLocation"}));

  // A second save under the same name and context replaces the text in place: the key read before
  // must still be valid afterwards.
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "Smith plots", "CBFILTER%3dSmith+plots"));
  EXPECT_EQ(SavedFilterId(Store(), kGraves, "Smith plots"), key);
  EXPECT_EQ(SavedFilterText(Store(), kGraves, "Smith plots"), "CBFILTER%3dSmith+plots");
  // The same name of another dialog is a filter of its own.
  ASSERT_TRUE(SaveFilterText(Store(), "TQVOccupantsFilterForm", "Smith plots", "x"));
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(SavedFilterNames(Store(), kGraves), std::vector<std::string>{"Smith plots"});
  // A blank context lists the names of both dialogs, and the name they share appears twice.
  EXPECT_EQ(SavedFilterNames(Store(), " ").size(), 2u);
}

TEST_F(QVSavedFiltersTest, NoFilterIsNeverStoredAndReadsForAMissingName) {
  // "No Filter" is a reserved name: the save answers false and does not throw, unlike the refusal
  // of a name that is too long.
  EXPECT_FALSE(SaveFilterText(Store(), kGraves, "No Filter", "CBFILTER%3d"));
  EXPECT_TRUE(Rows().empty());
  // A missing filter gives the text "no filter" and the key -1, so callers have to compare with
  // these values and not wait for an exception.
  EXPECT_EQ(SavedFilterText(Store(), kGraves, "Smith plots"), "no filter");
  EXPECT_EQ(SavedFilterId(Store(), kGraves, "Smith plots"), -1);
}

TEST_F(QVSavedFiltersTest, ARowWrittenElsewhereIsUpdatedNeverDoubled) {
  // Another workstation replaced the row under a key of its own: the save
  // writes that row, matched by name and context.
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "Smith plots", "mine"));
  // Goes past the store, so whatever key the store had for this filter no longer exists in the
  // table.
  Database().RunSql(
      "delete from SY_RPT_FILTERS;"
      "insert into SY_RPT_FILTERS (FILTER_ID, FILTER_CONTEXT, FILTER_NAME, FILTER_TEXT) "
      "values (900, 'TQVGravesFilterForm', 'Smith plots', 'theirs');");
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "Smith plots", "mine again"));
  // Key 900 survives with the new text. A save that relied on the old key would update no row, and
  // one that inserted would break the uniqueness tested next.
  EXPECT_EQ(Rows(), (Lines{"900 TQVGravesFilterForm Smith plots mine again"}));
  // The schema refuses a second row of one name and dialog outright.
  EXPECT_ANY_THROW(Database().RunSql(
      "insert into SY_RPT_FILTERS (FILTER_ID, FILTER_CONTEXT, FILTER_NAME, FILTER_TEXT) "
      "values (901, 'TQVGravesFilterForm', 'Smith plots', 'double');"));
}

// The column holds 60 characters, whatever their bytes; a longer name is
// refused with a message that says so, and nothing is stored.
TEST_F(QVSavedFiltersTest, ANameLongerThanTheColumnIsRefusedWithItsLimit) {
  std::string accented;
  // Each "Ö" takes two bytes in UTF-8, so the name is 60 characters but 120 bytes long; a limit
  // counted in bytes would refuse it.
  for (int i = 0; i < 60; ++i) accented += "Ö";
  // An empty answer means that the name fits.
  EXPECT_EQ(FilterNameLengthProblem(Store(), accented), "");
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, accented, "x"));
  EXPECT_EQ(SavedFilterNames(Store(), kGraves), std::vector<std::string>{accented});

  const std::string too_long(61, 'a');
  const std::string message =
      "A filter name can have at most 60 characters; this one has 61.  Please enter a shorter "
      "name.";
  // The question asked beforehand and the exception from the save give the same text, so a dialog
  // can show either one.
  EXPECT_EQ(FilterNameLengthProblem(Store(), too_long), message);
  try {
    SaveFilterText(Store(), kGraves, too_long, "x");
    // Records the failure without leaving the test, so the row count below is still checked.
    ADD_FAILURE() << "saved";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
  // The one row is the accented filter; the refused name left nothing behind.
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(QVSavedFiltersTest, DeleteAnswersWhetherARowWent) {
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "Smith plots", "x"));
  // The apostrophe checks that a name reaches the SQL as data: unescaped, it would end the string
  // literal early.
  ASSERT_TRUE(SaveFilterText(Store(), kGraves, "O'Brien", "y"));
  // The name has to match in full, so the beginning "Smi" deletes nothing, and the next line shows
  // that the context has to match too.
  EXPECT_FALSE(DeleteSavedFilter(Store(), kGraves, "Smi"));
  EXPECT_FALSE(DeleteSavedFilter(Store(), "TQVOccupantsFilterForm", "Smith plots"));
  EXPECT_TRUE(DeleteSavedFilter(Store(), kGraves, "O'Brien"));
  EXPECT_EQ(SavedFilterNames(Store(), kGraves), std::vector<std::string>{"Smith plots"});
}

}  // namespace
}  // namespace cem
