// The employees table CEMEMPLY on a fresh database: a new employee's insert
// with its defaults, its generated number carried into the cemetery rows
// that name it as primary contact, and the pick list's page order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CememplyModels.h"
#include "cem/ddl/CememplyStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

using CememplyModelsTest = TracingStoreTest;

TEST_F(CememplyModelsTest, NewEmployeeIsInsertedWithItsGeneratedNumberAndDefaults) {
  TStorage& store = OpenStore();
  TCustomCememply* employee = CememplyCache(store)->Add();
  // Counts downwards from -1, which keeps unsaved rows distinct from each other and from the
  // positive numbers that the database gives out.
  EXPECT_EQ(employee->GetEmpnbr(), -1) << "the first temporary number";
  employee->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30));
  // The time is there to be dropped: the insert below writes '5/1/2024' without one, while
  // LASTEDITDATE keeps its seconds.
  employee->SetEmphiredate(rtl::EncodeDateTime(2024, 5, 1, 15, 30, 0));
  EXPECT_EQ(employee->GetEmphiredate(), rtl::EncodeDate(2024, 5, 1)) << "whole days only";
  ClearTraces();
  store.ApplyUpdates();

  ASSERT_EQ(statements_.size(), 1u);
  // EMPNBR is already 1 here and not -1, so the real number is drawn before the statement is
  // built. The birth date was never set and is written as '1/1/0100'.
  EXPECT_EQ(statements_[0],
            "insert into CEMEMPLY     (EMPNBR,EMPHIREDATE,EMPHIREDATEEST,EMPPOSITION,EMPLNAME,"
            "EMPFNAME,EMPADDR1,EMPADDR2,EMPCITY,EMPSTATEPROV,EMPZIPCODE,CONTACTNAME,"
            "CONTACTPOSITION,CONTACTPHONENBR,CONTACTEXTENSION,CONTACTFAXNBR,FILLER1,EMPSUFFIX,"
            "MOBILEPHONENBR,EMAILADDR,DATEOFBIRTH,DATEOFBIRTHEST,SOCSECNBR,NOTES,LASTEDITDATE,"
            "LASTEDITUSER,EMPLNAME_UPPER,EMPFNAME_UPPER,EMPSUFFIX_UPPER)values (1,'5/1/2024','N',"
            "'','','','','','','','','','','','','','','','','','1/1/0100','N','','',"
            "'2024-05-01 10:20:30','SYSDBA','','','')");
}

TEST_F(CememplyModelsTest, KeyPassCarriesTheNewNumberIntoTheCemeteriesThatNameIt) {
  // A loaded cemetery here and an added one below, so the new number has to reach both an update
  // and an insert.
  Database().RunSql("insert into CEMCF (CODE, NAME, PRIMARYCONTACT) values ('A', 'Oak Hill', 0);");
  TStorage& store = OpenStore();
  TCustomCemcf* read = TCustomCemcf_ByPK(store, "A");
  ASSERT_NE(read, nullptr);
  TCustomCemcf* added = CemcfCache(store)->Add();
  added->SetCode("B");

  // This employee is never referred to. It makes the contact the second one, so a pass that handed
  // every cemetery the first new number would be noticed.
  CememplyCache(store)->Add();                             // -1
  TCustomCememply* contact = CememplyCache(store)->Add();  // -2
  ASSERT_EQ(contact->GetEmpnbr(), -2);
  // Both cemeteries point at the temporary number -2. ApplyUpdates has to replace it before it
  // writes them, or the rows would name an employee that does not exist.
  read->SetPrimarycontact(-2);
  added->SetPrimarycontact(-2);
  store.ApplyUpdates();

  // The real numbers are read back and not assumed. The contact was added second, so its number is
  // numbers[1].
  const Lines numbers = Committed("select EMPNBR from CEMEMPLY order by EMPNBR");
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(std::stoi(numbers[1]), std::stoi(numbers[0]) + 1) << "consecutive, in list order";
  EXPECT_EQ(Committed("select CODE || ':' || PRIMARYCONTACT from CEMCF order by CODE"),
            (Lines{"A:" + numbers[1], "B:" + numbers[1]}));
}

TEST_F(CememplyModelsTest, PickListPageOrdersByNameThenNumber) {
  // Number 0 is there to be kept out by the filter, and the two Browns, inserted 7 before 5, to
  // show how equal names are sorted.
  Database().RunSql(
      "insert into CEMEMPLY (EMPNBR, EMPLNAME) values (0, 'None');"
      "insert into CEMEMPLY (EMPNBR, EMPLNAME) values (7, 'Brown');"
      "insert into CEMEMPLY (EMPNBR, EMPLNAME) values (5, 'Brown');"
      "insert into CEMEMPLY (EMPNBR, EMPLNAME) values (6, 'Adams');");
  TStorage& store = OpenStore();
  ClearTraces();
  // 2147483647 is the largest 32-bit integer, so the page is in effect the whole list. The
  // condition and the sort column are placed in the statement as they are given.
  TCememply* page = TCememply_ByCreateFirstPage(store, 2147483647, "EMPNBR > 0", "Emplname");
  ASSERT_EQ(selects_.size(), 1u);
  EXPECT_EQ(LinesOf(selects_[0]),
            (Lines{"       select first 2147483647 *", "         from CEMEMPLY",
                   "      where (EMPNBR > 0)", "        order by ", "        Emplname",
                   "        , CEMEMPLY.EMPNBR  "}));
  // Adams 6, then Brown 5 and Brown 7. Without the key at the end of the order, the two Browns
  // could come in either sequence.
  ASSERT_EQ(page->Count(), 3);
  EXPECT_EQ(page->GetItem(0)->GetEmpnbr(), 6);
  EXPECT_EQ(page->GetItem(1)->GetEmpnbr(), 5);
  EXPECT_EQ(page->GetItem(2)->GetEmpnbr(), 7);
}

}  // namespace
}  // namespace cem
