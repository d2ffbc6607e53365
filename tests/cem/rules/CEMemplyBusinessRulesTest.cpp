// Employees: the estimated-date flags follow their dates, the sort name,
// the display forms, and a round trip through the store.
#include "cem/rules/CEMemplyBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cem/ddl/CememplyStore.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/RulesTestSupport.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// Tests employee rows first in a list of their own and then through a store. The list tests follow
// the estimated flags as their dates are filled and blanked, and the sort name as its parts
// change. The store test saves a new employee and finds it again by number.
class CEMemplyBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  TCEMempl& NewEmployee() { return *static_cast<TCEMempl*>(list_.Add()); }
  TCememply list_{nullptr, TCEMempl::StaticClassInfo()};
};

TEST_F(CEMemplyBusinessRulesTest, EstimatedFlagCanBeSetOnlyWhileItsDateIsFilled) {
  TCEMempl& employee = NewEmployee();
  employee.SetEmphiredate(rtl::EncodeDate(1990, 3, 1));
  employee.SetHireDateEst(true);
  EXPECT_FALSE(employee.IsPropReadOnly("HireDateEst"));

  // Blanking the date clears the flag and locks it. Filling the date again only unlocks it; the
  // old estimate is not restored, as it described another date.
  employee.SetEmphiredate(BlankDate());
  EXPECT_FALSE(employee.GetHireDateEst());
  EXPECT_TRUE(employee.IsPropReadOnly("HireDateEst"));
  employee.SetEmphiredate(rtl::EncodeDate(1991, 1, 1));
  EXPECT_FALSE(employee.IsPropReadOnly("HireDateEst"));
  EXPECT_FALSE(employee.GetHireDateEst()) << "stays cleared";

  employee.SetDateofbirth(rtl::EncodeDate(1960, 1, 1));
  employee.SetDateBirthEst(true);
  // A text that is no date blanks the birth date without raising, and the flag goes with it, just
  // as when the date itself is blanked.
  employee.SetDateofbirthStr("not a date");
  EXPECT_EQ(employee.GetDateofbirth(), BlankDate());
  EXPECT_FALSE(employee.GetDateBirthEst());
  EXPECT_EQ(employee.GetDateofbirthStr(), "");
  employee.SetDateofbirthStr("2/3/1961");
  EXPECT_EQ(employee.GetDateofbirthStr(), "2/3/1961");
}

TEST_F(CEMemplyBusinessRulesTest, SortNameDropsADanglingComma) {
  struct Case {
    const char *last, *first, *suffix, *sort_name;
  };
  // The form is last name, comma, first name, suffix. The comma is dropped only when nothing
  // follows it, so a missing last name still leaves ", John". One row is reused for all cases, so
  // each sets all three parts.
  constexpr Case kCases[] = {{"Smith", "John", "Jr", "Smith, John Jr"},
                             {"Smith", "", "", "Smith"},
                             {"", "", "", ""},
                             {"", "John", "", ", John"}};
  TCEMempl& employee = NewEmployee();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sort_name);
    employee.SetEmplname(c.last);
    employee.SetEmpfname(c.first);
    employee.SetEmpsuffix(c.suffix);
    EXPECT_EQ(employee.GetSortName(), c.sort_name);
  }
  // A zip code stored with a dash but no extension is shown without the dash.
  employee.SetEmpzipcode("62701-");
  EXPECT_EQ(employee.GetZipCode(), "62701");
  EXPECT_EQ(TCEMempl::StaticClassInfo().FindProp("Email")->Name(), "Email");
}

class CEMemplyBusinessRulesStoreTest : public RulesStoreTest {};

TEST_F(CEMemplyBusinessRulesStoreTest, NewEmployeeRoundTripsThroughTheStore) {
  TStorage& store = OpenStore();
  auto* employee = static_cast<TCEMempl*>(CememplyCache(store)->Add());
  employee->SetEmpnbr(12);
  employee->SetEmplname("Smith");
  employee->SetEmpfname("Ann");
  employee->SetEmpsuffix("Jr");
  employee->SetDateofbirthStr("4/5/1970");
  FillBlankTexts(*employee);
  rtl::TStringList errors;
  EXPECT_TRUE(employee->Validate(&errors)) << errors.Text();
  SaveAndForget();

  TCEMempl* read = TCEMempl::FindByPK(Store(), 12);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetSortName(), "Smith, Ann Jr");
  EXPECT_EQ(read->GetDateofbirthStr(), "4/5/1970");
  // An unused number gives null and not the nearest row, so callers must check the result.
  EXPECT_EQ(TCEMempl::FindByPK(Store(), 13), nullptr);
}

}  // namespace
}  // namespace cem
