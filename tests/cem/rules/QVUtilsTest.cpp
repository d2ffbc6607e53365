// The shared helper routines: condition joiners, number packing, interment
// numbering over the options and the cemetery counters, deeds by
// certificate number, image-code uniqueness and the status cache.
#include "cem/rules/QVUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "support/TestRows.h"

namespace cem {
namespace {

// The first condition of a clause must not get a leading "and", so an empty text stays empty. The
// last step shows that only emptiness is tested: a text already ending in a joiner still gets the
// separator.
TEST(QVUtilsTest, AndSeparatorJoinsConditionsOnly) {
  std::string where;
  AppendAndSeparator(where);
  EXPECT_EQ(where, "");
  where = "A = 1";
  AppendAndSeparator(where);
  EXPECT_EQ(where, "A = 1 and ");
  AppendSeparator(where, ";");
  EXPECT_EQ(where, "A = 1 and ;");
}

TEST(QVUtilsTest, NumbersPackToTheirDomainWidths) {
  // Packing takes its widths from the global domain catalogue, so the sizes must be in place
  // before the first call. They are removed when the test ends.
  ScopedDomainSizes sizes{{"TVx4Alpha16Domain", 16}, {"TQvIntermentNumberDomain", 10}};
  // The spaces are trimmed first, then "12" gets fourteen leading zeros to reach width 16.
  EXPECT_EQ(PackCertificateNbr(" 12 "), "0000000000000012");
  EXPECT_EQ(PackDeedNbr(" 12 "), " 12 ") << "deed numbers are not trimmed";
  EXPECT_EQ(UnpackDeedNbr("0000000000000012"), "12");
  EXPECT_EQ(PackIntermentNumber("42"), "0000000042");
  // A text that is not a number is returned unpadded.
  EXPECT_EQ(PackIntermentNumber("B12"), "B12");
}

// The fixture offers row builders but does not open the store. Each test stores its rows first and
// then calls OpenStore itself, so the cached options and cemeteries match what was stored.
class QVUtilsStoreTest : public RulesStoreTest {
 protected:
  using Lines = testsupport::Lines;

  // Options: interment format and use, and the global counter.
  void SetOptions(const std::string& format, const std::string& use, int next) {
    // This is an update without a condition, so it relies on the options row that a new database
    // already has.
    Database().RunSql("update QV_OPTIONS set INTERMENT_FORMAT = '" + format +
                      "', INTERMENT_USE = '" + use +
                      "', NEXT_INTERMENT_NUMBER = " + std::to_string(next) + ";");
  }
  void AddCemetery(const std::string& code, int next) {
    // The code also serves as both names, which lets the name-list test compare plain codes.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, NEXT_INTERMENT_NUMBER) values ('" + code +
        "', '" + code + "', '" + code + "', " + std::to_string(next) + ");");
  }
  // Occupants of `code` holding the given interment texts (as stored).
  void AddInterments(const std::string& code, std::initializer_list<std::string> interments) {
    std::string sql;
    // Ids start at 1 on each call, so call this once per cemetery to keep the occupants distinct.
    // An empty list yields an empty script and stores nothing.
    int id = 1;
    for (const std::string& interment : interments) {
      sql += "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, INTERMENT) values ('" + code +
             "', " + std::to_string(id++) + ", 1, '" + interment + "');";
    }
    Database().RunSql(sql);
  }
};

TEST_F(QVUtilsStoreTest, IntermentNumbersFollowTheFormat) {
  SetOptions("A-#-#", "g", 1);
  OpenStore();
  // Each # in the format is replaced by the number, without padding.
  EXPECT_EQ(FormatIntermentNumber(7), "A-7-7");
  // Zero and null mean that there is no number, so they give an empty text and not the format's
  // fixed parts.
  EXPECT_EQ(FormatIntermentNumber(0), "");
  EXPECT_EQ(FormatIntermentNumber(NullInteger), "");
}

TEST_F(QVUtilsStoreTest, NextGlobalNumberStepsOverNumbersInUseAlsoPastOneHundred) {
  SetOptions("#", "g", 99);
  AddCemetery("OAK", 0);
  // The texts are stored in packed form, ten digits wide, because the search compares against that
  // form. From 99 it passes 99, 100 and 101, returns 102 and leaves the counter at 103.
  AddInterments("OAK", {"0000000099", "0000000100", "0000000101"});
  OpenStore();
  EXPECT_EQ(NextIntermentNumber(Store(), "OAK"), "102") << "100 and 101 are in use as well";
  EXPECT_EQ(Committed("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"), Lines{"103"})
      << "the counter is left after the number, committed at once";
  EXPECT_EQ(NextIntermentNumber(Store(), "OAK"), "103") << "a number drawn is not drawn again";
  // The cached options row still says 99 after two draws, so code that needs the current counter
  // must read the database and not this row.
  EXPECT_EQ(RulesOption().GetNextIntermentNumber(), 99) << "the cached row is left alone";
}

TEST_F(QVUtilsStoreTest, NextNumberSearchFailsInsteadOfHandingOutANumberInUse) {
  SetOptions("#", "g", 1);
  AddCemetery("OAK", 0);
  AddInterments("OAK", {"0000000001", "0000000002", "0000000003"});
  OpenStore();
  try {
    // The last argument limits how many numbers are tried. Starting from 1 with a limit of 3, the
    // search tries 1, 2 and 3, finds all in use and throws.
    NextIntermentNumber(Store(), "OAK", 3);
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "No free interment number was found among the 3 numbers from 1 on");
  }
  // A failed search leaves the stored counter where it was, so the next call starts from 1 again
  // and reaches 4 with one more try.
  EXPECT_EQ(Committed("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"), Lines{"1"});
  EXPECT_EQ(NextIntermentNumber(Store(), "OAK", 4), "4");
}

TEST_F(QVUtilsStoreTest, NextNumberPerCemeteryUsesTheCemeteryCounter) {
  // Use "c" draws from the cemetery's own counter. The global counter gets a distinct value, 50,
  // so that any use of it would show.
  SetOptions("#", "c", 50);
  AddCemetery("OAK", 2);
  AddCemetery("PIN", 2);
  AddCemetery("ELM", 0);
  AddInterments("OAK", {"0000000002"});
  AddInterments("PIN", {});
  OpenStore();
  EXPECT_EQ(NextIntermentNumber(Store(), "PIN"), "2")
      << "a number used in another cemetery is free";
  EXPECT_EQ(NextIntermentNumber(Store(), "OAK"), "3");
  // The rows come as ELM, OAK, PIN. ELM was not drawn from; OAK skipped its used 2, gave 3 and
  // moved to 4; PIN gave 2 and moved to 3.
  EXPECT_EQ(Committed("select NEXT_INTERMENT_NUMBER from CEMCF order by CODE"),
            (Lines{"0", "4", "3"}));
  EXPECT_EQ(Committed("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"), Lines{"50"});
  EXPECT_EQ(NextIntermentNumber(Store(), "NONE"), "") << "no setup";
  EXPECT_EQ(NextIntermentNumber(Store(), "ELM"), "") << "a counter of 0 hands out nothing";
}

TEST_F(QVUtilsStoreTest, UniquenessCountsOtherOccupantsSavedAndUnsaved) {
  SetOptions("#", "g", 1);
  AddCemetery("OAK", 0);
  AddInterments("OAK", {"0000000007"});
  OpenStore();
  // The stored row is occupant 1, level 1. Asking as occupant 9 makes it someone else's number,
  // while asking as occupant 1 below excludes it.
  EXPECT_FALSE(IsIntermentNumberUnique(Store(), "OAK", 9, 1, "0000000007", true));
  EXPECT_TRUE(IsIntermentNumberUnique(Store(), "OAK", 1, 1, "0000000007", false))
      << "the occupant itself does not count";

  // This row exists only in the working cache, so a check that queried the database alone would
  // miss it.
  TCustomCemocc* unsaved = CemoccCache(Store())->Add();
  unsaved->SetOcccemcode("OAK");
  unsaved->SetOccidnbr(20);
  unsaved->SetOcclevel(1);
  unsaved->SetInterment("x-9");
  // The cached text is "x-9", so the comparison must ignore case. The next call asks with the
  // row's own key, which is excluded in the cache as well.
  EXPECT_FALSE(IsIntermentNumberUnique(Store(), "OAK", 21, 1, "X-9", true));
  EXPECT_TRUE(IsIntermentNumberUnique(Store(), "OAK", 20, 1, "X-9", true));
}

TEST_F(QVUtilsStoreTest, DeedFoundByItsCertificateNumber) {
  AddCemetery("OAK", 0);
  Database().RunSql(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CERTIFICATENBR_UPPER) values"
      " ('OAK', '0000000000000031', '0000000000000012', '0000000000000012');");
  OpenStore();
  // The argument is trimmed and packed to sixteen digits before the search, which is how it meets
  // the stored text. The deed number comes back packed, as stored.
  EXPECT_EQ(DeedNbrForCertificateNbr(Store(), "OAK", " 12 "), "0000000000000031");
  EXPECT_EQ(DeedNbrForCertificateNbr(Store(), "OAK", "13"), "");
}

TEST_F(QVUtilsStoreTest, ImageCodeUsedByAnotherGraveIsReplaced) {
  AddCemetery("OAK", 0);
  AddCemetery("PIN", 0);
  Database().RunSql(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, IMGCODE) values"
      " ('OAK', 'OAK', 'a', 'b', 'c', 'd', 5);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, IMGCODE) values"
      " ('PIN', 'PIN', 'a', 'b', 'c', 'd', 40);");
  OpenStore();
  std::int32_t img_code = 5;
  // The code is passed by reference and may be replaced; true reports that it was. Code 5 belongs
  // to grave a/b/c/d, so x/b/c/d gets a new one. The highest code, 40, lies in PIN, so the search
  // spans cemeteries.
  EXPECT_TRUE(CheckPlotImageCode(Store(), "OAK", "x", "b", "c", "d", img_code));
  EXPECT_EQ(img_code, 41) << "the highest image code of all graves plus one";
  // The call above changed the variable to 41, so it is set back before the next case.
  img_code = 5;
  EXPECT_FALSE(CheckPlotImageCode(Store(), "OAK", "a", "b", "c", "d", img_code))
      << "the grave itself";
  // A code of 0 is never treated as shared and stays 0.
  img_code = 0;
  EXPECT_FALSE(CheckPlotImageCode(Store(), "OAK", "x", "b", "c", "d", img_code));
  EXPECT_EQ(img_code, 0);
}

TEST_F(QVUtilsStoreTest, StatusCacheListsNamesInCaseInsensitiveOrder) {
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER) values"
      " (1, 'sold', 'Sold to an owner', 'SOLD');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER) values"
      " (2, 'Available', 'Free', 'AVAILABLE');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER) values"
      " (3, 'Reserved', 'Held', 'RESERVED');");
  OpenStore();
  // The cache is global and can outlive a store, so it is emptied to make the lists come from this
  // test's rows.
  ClearStatusCache();
  rtl::TStringList names, codes, with_codes;
  GetStatusLists(&names, &codes, &with_codes);
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"Available", "Reserved", "sold"}));
  // The three lists run in parallel: position 2 is "sold" in the names and "1" in the codes.
  EXPECT_EQ(codes.ToVector(), (std::vector<std::string>{"2", "3", "1"}));
  // The third list carries the status code as an integer in the object slot; it is not a pointer
  // and must not be dereferenced.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(with_codes.Objects(2)), 1);
  EXPECT_EQ(GetStatusText(1, "NAME"), "sold");
  EXPECT_EQ(GetStatusText(1, "DESC"), "Sold to an owner");
  EXPECT_EQ(GetStatusText(1, "desc"), "") << "the kind is case-sensitive";
  EXPECT_EQ(GetStatusText(0, "NAME"), "") << "code 0 is not cached";
  ClearStatusCache();
}

TEST_F(QVUtilsStoreTest, CemeteryNameListsComeInNameOrder) {
  // PIN is stored first, so insertion order would give a different result from name order.
  AddCemetery("PIN", 0);
  AddCemetery("OAK", 0);
  OpenStore();
  rtl::TStringList names, level1_names;
  GetCemeteryNameLists(Store(), &names, &level1_names);
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"OAK", "PIN"}));
  EXPECT_EQ(level1_names.ToVector(), (std::vector<std::string>{"OAK", "PIN"}));
  EXPECT_TRUE(HasCemeterySetup(Store()));
}

}  // namespace
}  // namespace cem
