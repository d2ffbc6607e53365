/*
 * Checks that a failed rule is only recorded: after CheckRule(false, ...), Validate, Save and
 * Delete neither throw nor clear its text, and Data still returns the row given to the
 * constructor.
 */
#include "cem/rules/CEMBusinessRules.h"

#include <gtest/gtest.h>

namespace zin {
namespace {

class TRowModel : public TCustomModel {};

TEST(CEMBusinessRulesTest, ValidateSaveAndDeleteDoNothing) {
  TRowModel row;
  TCEMBusinessRules rules(&row);
  rules.CheckRule(false, "Code=Code may not be blank");
  EXPECT_NO_THROW(rules.Validate());
  EXPECT_NO_THROW(rules.Save());
  EXPECT_NO_THROW(rules.Delete());
  EXPECT_EQ(rules.ValidateErrors().Text(), "Code=Code may not be blank\r\n");
  EXPECT_EQ(rules.Data(), &row);
  EXPECT_EQ(rules.ClassName(), "TCEMBusinessRules");
  EXPECT_TRUE(rules.InheritsFrom(TZINCustomBindableBusinessRules::StaticClassInfo()));
}

}  // namespace
}  // namespace zin
