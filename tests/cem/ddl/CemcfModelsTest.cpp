// The cemetery setup table CEMCF on a fresh database: the insert of a new
// cemetery with every column, the update of one changed column keyed on the
// code, validation of a new row, the last-edit filter and the schema's
// primary-cemetery procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using CemcfModelsTest = TracingStoreTest;

// The 44 columns in the order in which the insert names them. The values in the test below pair up
// with them by position, so a column added here needs its value at the same place there.
constexpr const char* kColumnList =
    "CODE,NAME,ADDRESS1,ADDRESS2,CITY,STATEPROV,ZIPCODE,COUNTY,LOCALUNIT,DATEESTABLISHED,"
    "DATEESTABLISHEDEST,NBRPLOTS,ACREAGE,MAPTITLE,IMAGEFILE,IMGCODE,LEGALDESCRIPTION,NOTES,"
    "LEVEL2NAME,LEVEL3NAME,LEVEL4NAME,LEVEL5NAME,SHOWSSN,PHONENBR,FAXNBR,ISPRIMARYCEMETERY,"
    "PRIMARYCONTACT,WEBSITE,ISACTIVE,PHONEEXTENSION,DEFAULTIMGSEARCHPATHNBR,LEVEL1NAME,"
    "LASTEDITDATE,LASTEDITUSER,NAME_UPPER,SECUREDIMGSEARCHPATHNBR,SHOWRESERVEDGRAVESYN,"
    "OSTRELLAID,NEXT_INTERMENT_NUMBER,CEMCFID,ALLOWADDGRAVESYN,ALLOWEDITGRAVESYN,"
    "ALLOWEDITGRAVEADDRYN,ALLOWDELETEGRAVESYN";

TEST_F(CemcfModelsTest, NewCemeteryInsertsAllColumnsInOrderWithTheirDefaults) {
  TStorage& store = OpenStore();
  TCustomCemcf* cemetery = CemcfCache(store)->Add();
  cemetery->SetCode("A");
  // A fixed stamp keeps the expected statement independent of the time of the run.
  cemetery->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30));
  // Drops what was traced up to here, so that statements_ holds just what ApplyUpdates sends.
  ClearTraces();
  store.ApplyUpdates();

  // Read by position: the 10th value, '1/1/0100', is the unset DATEESTABLISHED, and the 38th,
  // null, is OSTRELLAID, the one column here whose unset state is written as NULL. The flags
  // differ in case, 'N' for some and 'n' or 'y' for others, because their domains do.
  const std::string values =
      "'A','','','','','','','','','1/1/0100','N',0,0,'','',0,'','','','','','','N','','','N',0,"
      "'','N','',0,'','2024-05-01 10:20:30','SYSDBA','',0,'n',null,0,0,'y','y','y','y'";
  EXPECT_EQ(statements_, Lines{std::string("insert into CEMCF     (") + kColumnList + ")values (" +
                               values + ")"});
  // In SQL a NULL operand makes the whole concatenation NULL, so coalesce turns it into -1; the
  // expected "-1 0 y" thus proves that NULL was stored.
  EXPECT_EQ(Committed("select coalesce(OSTRELLAID, -1) || ' ' || NEXT_INTERMENT_NUMBER || ' ' || "
                      "ALLOWDELETEGRAVESYN from CEMCF"),
            Lines{"-1 0 y"});
}

TEST_F(CemcfModelsTest, ReadCemeteryUpdatesOnlyItsChangedColumnAndNothingWhenSetBack) {
  // Names only two columns, which leaves OSTRELLAID and ADDRESS1 NULL for the reads below.
  Database().RunSql("insert into CEMCF (CODE, NAME) values ('A', 'Oak Hill');");
  TStorage& store = OpenStore();
  TCustomCemcf* cemetery = TCustomCemcf_ByPK(store, "A");
  ASSERT_NE(cemetery, nullptr);
  EXPECT_EQ(cemetery->GetOstrellaid(), NullInteger)
      << "the NULL-able column reads NULL as sentinel";
  EXPECT_EQ(cemetery->GetAddress1(), "") << "other NULLs read as empty";
  ClearTraces();

  // A change is judged against the value that was read, not by whether a setter was called: "Oak
  // Hill" to "X" and back leaves nothing to save.
  cemetery->SetName("X");
  cemetery->SetName("Oak Hill");
  EXPECT_FALSE(HasChanged(store, cemetery));
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{});

  // Fetches the row again, so the test does not rely on the earlier pointer after ApplyUpdates.
  cemetery = TCustomCemcf_ByPK(store, "A");
  ASSERT_NE(cemetery, nullptr);
  cemetery->SetName("X");
  store.ApplyUpdates();
  // The where clause holds the key and also the old value of the changed column. If another user
  // had renamed the cemetery meanwhile, NAME = 'Oak Hill' would match no row, and their change
  // would not be overwritten unnoticed.
  EXPECT_EQ(statements_,
            Lines{"update CEMCF    set NAME = 'X'  where  CODE = 'A' and NAME = 'Oak Hill'"});
  EXPECT_EQ(Committed("select NAME from CEMCF"), Lines{"X"});
}

TEST_F(CemcfModelsTest, NewRowFailsValidateOnEachBlankTextInColumnOrderAndOnLowerCaseFlags) {
  OpenStore();
  // The row lives in a list of its own and not in the store's cache, so it takes no part in
  // saving.
  TCemcf list(nullptr);
  TCustomCemcf* cemetery = list.Add();
  // The 23 text columns that start empty. Lastedituser is not among them because a new row already
  // carries a user, and the flags start with allowed values. Level1name comes late because the
  // order follows the columns and not the level numbers.
  const Lines expected = BlankLines(
      {"Code",    "Name",       "Address1",       "Address2",   "City",       "Stateprov",
       "Zipcode", "County",     "Localunit",      "Maptitle",   "Imagefile",  "Legaldescription",
       "Notes",   "Level2name", "Level3name",     "Level4name", "Level5name", "Phonenbr",
       "Faxnbr",  "Website",    "Phoneextension", "Level1name", "NameUpper"});
  EXPECT_EQ(ValidateLines(*cemetery), expected);

  // The two flags have opposite alphabets: Isprimarycemetery refuses the lower-case "y",
  // Showreservedgravesyn the upper-case "Y".
  cemetery->SetIsprimarycemetery("y");
  cemetery->SetShowreservedgravesyn("Y");
  const Lines lines = ValidateLines(*cemetery);
  // 23 blank texts plus two refused flags make 25 lines. The new lines are searched for by text,
  // so their place among the others does not matter.
  EXPECT_EQ(lines.size(), expected.size() + 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "'y' is not in the list of allowed Isprimarycemetery values."),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "'Y' is not in the list of allowed Showreservedgravesyn values."),
            lines.end());
}

TEST_F(CemcfModelsTest, LastEditFilterReadsCemeteriesEditedFromTheStartOfTheDay) {
  // One second apart on either side of midnight, so the rows show exactly where the filter draws
  // its line.
  Database().RunSql(
      "insert into CEMCF (CODE, LASTEDITDATE) values ('OLD', '2024-04-30 23:59:59');"
      "insert into CEMCF (CODE, LASTEDITDATE) values ('NEW', '2024-05-01 00:00:00');");
  TStorage& store = OpenStore();
  ClearTraces();
  // The argument is 15:00, yet the row stamped 00:00:00 that day is found: the time of day is
  // dropped and the select compares with '5/1/2024'. Keeping the time would lose every edit made
  // before 15:00.
  TCemcf* edited =
      TCemcf_CemCfFilterByLastEditDate(store, rtl::EncodeDateTime(2024, 5, 1, 15, 0, 0));
  ASSERT_EQ(selects_.size(), 1u);
  EXPECT_EQ(LinesOf(selects_[0]),
            Lines{" select cemcf.*    from cemcf   where cemcf.lasteditdate >= '5/1/2024' "});
  ASSERT_EQ(edited->Count(), 1);
  EXPECT_EQ(edited->GetItem(0)->GetCode(), "NEW");
}

TEST_F(CemcfModelsTest, PrimaryCemeteryProcedureLeavesTheLastMarkedOne) {
  // A and B are both marked and C is not. B has the later LASTEDITDATE, and that is the mark that
  // survives.
  Database().RunSql(
      "insert into CEMCF (CODE, ISPRIMARYCEMETERY, LASTEDITDATE) values ('A', 'Y', "
      "'2024-01-01 00:00:00');"
      "insert into CEMCF (CODE, ISPRIMARYCEMETERY, LASTEDITDATE) values ('B', 'Y', "
      "'2024-02-01 00:00:00');"
      "insert into CEMCF (CODE, ISPRIMARYCEMETERY) values ('C', 'N');");
  TStorage& store = OpenStore();
  store.CemcfThereCanBeOnlyOne();  // commits: no transaction of the caller is active
  // The extra parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the commas inside the braces.
  EXPECT_EQ(Committed("select CODE || ISPRIMARYCEMETERY from CEMCF order by CODE"),
            (Lines{"AN", "BY", "CN"}));
}

TEST_F(CemcfModelsTest, PrimaryCemeteryProcedureMarksTheFirstWhenNoneIs) {
  // B goes in before A, so marking A shows that "first" does not mean the order of insertion.
  Database().RunSql(
      "insert into CEMCF (CODE, ISPRIMARYCEMETERY) values ('B', 'N');"
      "insert into CEMCF (CODE, ISPRIMARYCEMETERY) values ('A', 'N');"
      "execute procedure CEMCF_THERE_CAN_BE_ONLY_ONE;");
  OpenStore();
  EXPECT_EQ(Committed("select CODE || ISPRIMARYCEMETERY from CEMCF order by CODE"),
            (Lines{"AY", "BN"}));
}

}  // namespace
}  // namespace cem
