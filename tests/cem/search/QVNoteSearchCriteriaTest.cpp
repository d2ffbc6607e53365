/*
 * Checks the where and join texts that note criteria give for graves, occupants and contacts,
 * first as plain strings and then by running them on seeded rows. A Do...Join switch picks the key
 * column, the criteria add their conditions behind it, and the alias passed in qualifies the key.
 * Whether a person may see secured notes comes from a check shared by the whole class, so tests
 * that depend on it hold a RightScope while they build their texts. The tests ask for the join
 * before the where text.
 */
#include "cem/search/QVNoteSearchCriteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchSeed.h"
#include "SearchTestSupport.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::TQVYesNoAll;

// Replaces the class-wide check for one block and puts the former one back on leaving it, so that
// no test hands its right on to the next. Scopes must end in the reverse order of their start,
// which local variables do by themselves.
class RightScope {
 public:
  // The lambda takes can_see by value because the check runs long after this constructor has
  // returned.
  explicit RightScope(bool can_see)
      : previous_(TQVNoteSearchCriteria::SetSecuredNotesCheck([can_see] { return can_see; })) {}
  ~RightScope() { TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_); }

 private:
  TQVNoteSearchCriteria::RightCheck previous_;
};

TEST(QVNoteSearchCriteriaTest, ClearedCriteriaGiveTheBaseConditionAndNoJoin) {
  RightScope right(false);
  TQVNoteSearchCriteria notes;
  notes.DoOccJoin = true;
  EXPECT_EQ(notes.GetWhere("o"), "(o.OccIDNbr <> 0)");
  EXPECT_EQ(notes.GetJoin("o"), "");
  // DoOccJoin is still on here, yet the condition names the plot key. The blank alias also drops
  // the dot, giving Plot_ID and not .Plot_ID.
  notes.DoGraveJoin = true;  // the last switch on gives the base condition
  EXPECT_EQ(notes.GetWhere(""), "(Plot_ID <> 0)");
}

TEST(QVNoteSearchCriteriaTest, APersonWithoutTheRightNeverGetsSecuredNotes) {
  RightScope right(false);
  TQVNoteSearchCriteria notes;
  notes.DoContactJoin = true;
  notes.NoteText1 = "mail";
  EXPECT_EQ(notes.GetJoin("c"), " join qv_notes on c.Contact_ID = qv_notes.contact_ID");
  // The test never sets Secured, but it must read qvNo by now, and the where text below then shuts
  // secured notes out with Secure_Yn = 'n'. The search word is put in upper case to match
  // Note_Upper, so "mail" becomes '%MAIL%'.
  EXPECT_EQ(notes.Secured, TQVYesNoAll::qvNo);
  EXPECT_EQ(notes.GetWhere("c"),
            "(c.Contact_ID <> 0) and ( qv_notes.Note_Upper LIKE '%MAIL%') and Secure_Yn = 'n'");

  // Secured alone is no note criterion: without the right it changes nothing.
  TQVNoteSearchCriteria only_secured;
  only_secured.DoContactJoin = true;
  only_secured.Secured = TQVYesNoAll::qvYes;
  EXPECT_EQ(only_secured.GetJoin("c"), "");
}

TEST(QVNoteSearchCriteriaTest, APersonWithTheRightMayAskForSecuredNotesAlone) {
  RightScope right(true);
  TQVNoteSearchCriteria notes;
  notes.DoGraveJoin = true;
  notes.Secured = TQVYesNoAll::qvYes;
  // With the right, Secured counts as a criterion of its own: it alone brings in the join, which
  // stayed empty for the same request without the right.
  EXPECT_EQ(notes.GetJoin("p"), " join qv_notes on p.Plot_ID = qv_notes.plot_ID");
  EXPECT_EQ(notes.GetWhere("p"), "(p.Plot_ID <> 0) and Secure_Yn = 'y'");
}

TEST(QVNoteSearchCriteriaTest, AssignCopiesEveryCriterion) {
  TQVNoteSearchCriteria source;
  source.NoteCatList = "1,2";
  source.MatchAny = false;
  source.Alert = TQVYesNoAll::qvNo;
  source.QVPrintNoteOptions = TQVPrintNoteOptions::pnoSummary;
  TQVNoteSearchCriteria target;
  target.Assign(&source);
  EXPECT_EQ(target.NoteCatList, "1,2");
  // A fresh object matches any text, so false can only have come from the copy.
  EXPECT_FALSE(target.MatchAny);
  EXPECT_EQ(target.Alert, TQVYesNoAll::qvNo);
  EXPECT_EQ(target.QVPrintNoteOptions, TQVPrintNoteOptions::pnoSummary);
}

class QVNoteSearchCriteriaDatabaseTest : public SearchDatabaseTest {};

TEST_F(QVNoteSearchCriteriaDatabaseTest, NoteTextsMatchAnyOrAllInsideTheOtherConditions) {
  Database().RunSql(kSearchSeed);
  OpenSearchStore();
  // Note 2, on plot 2, is secured; without the right the expected "2" would drop out of the
  // results.
  RightScope right(true);
  const auto graves = [this](TQVNoteSearchCriteria& notes, const std::string& extra) {
    // The join is fetched in a statement of its own, which fixes its call before GetWhere; inside
    // one concatenation the order would be less plain.
    const std::string join = notes.GetJoin("g");
    return Selected("select distinct g.PLOT_ID from qv_list_cemplot g" + join + " where " +
                    notes.GetWhere("g") + extra + " order by 1");
  };
  TQVNoteSearchCriteria notes;
  notes.DoGraveJoin = true;
  notes.NoteText1 = "may";
  notes.NoteText2 = "secret";
  EXPECT_EQ(graves(notes, ""), (Lines{"1", "2"}));
  // Shows that the two texts are bracketed together. Without brackets "and" would bind tighter
  // than "or", and plot 1 would pass on "may" alone despite its status 1.
  EXPECT_EQ(graves(notes, " and g.STATUSCODE = 2"), (Lines{"2"}));
  notes.MatchAny = false;
  // Note 1 holds "may" and note 2 holds "secret", but no single note holds both.
  EXPECT_EQ(graves(notes, ""), Lines{});
  // Clear must drop both texts as well, or the category search below would still ask for them and
  // find nothing.
  notes.Clear();
  notes.DoGraveJoin = true;
  notes.NoteCatList = "2";
  EXPECT_EQ(graves(notes, ""), (Lines{"2"}));
  notes.Clear();
  notes.DoGraveJoin = true;
  // With no start date the range is open at its beginning: the note of 2020-05-01 passes and that
  // of 2021-05-01 does not.
  notes.EndNoteDate = rtl::EncodeDate(2020, 12, 31);
  EXPECT_EQ(graves(notes, ""), (Lines{"1"}));
}

}  // namespace
}  // namespace cem
