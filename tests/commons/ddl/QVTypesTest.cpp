/*
 * Pins down the one-letter codes that stand for the enum values, in both directions for workspace
 * types and one way for the rest. Matching is exact, so a capital or a longer text falls back to
 * the unknown or none value instead of raising an error.
 */
#include "commons/ddl/QVTypes.h"

#include <gtest/gtest.h>

namespace zin {
namespace {

using W = TQVWorkspaceType;

// The system code is recognised but has no display text, so an empty text does not prove that a
// code is unknown.
TEST(QVTypesTest, WorkspaceTypeCodesAreExactAndCaseSensitive) {
  struct Case {
    const char* code;
    W type;
    const char* text;
  };
  constexpr Case kCases[] = {{"o", W::wtOccupant, "Occupant"}, {"a", W::wtAddress, "Address"},
                             {"s", W::wtSystem, ""},           {"O", W::wtUnknown, ""},
                             {"", W::wtUnknown, ""},           {"oo", W::wtUnknown, ""},
                             {"u", W::wtUnknown, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TCrConvertEnum::WorkspaceTypeToToEnum(c.code), c.type);
    EXPECT_EQ(TCrConvertEnum::WorkspaceTypeToStr(c.code), c.text);
  }
  EXPECT_EQ(TCrConvertEnum::WorkspaceTypeEnumToType(W::wtOccupant), "o");
  EXPECT_EQ(TCrConvertEnum::WorkspaceTypeEnumToType(W::wtAddress), "a");
  EXPECT_EQ(TCrConvertEnum::WorkspaceTypeEnumToType(W::wtSystem), "s");
  // Unknown is written as "u", which reads back as unknown only because it matches no code.
  EXPECT_EQ(TCrConvertEnum::WorkspaceTypeEnumToType(W::wtUnknown), "u");
}

TEST(QVTypesTest, OtherCodes) {
  EXPECT_EQ(TCrConvertEnum::QVYesNoAllEnumToType(TQVYesNoAll::qvYes), "y");
  EXPECT_EQ(TCrConvertEnum::QVYesNoAllEnumToType(TQVYesNoAll::qvNo), "n");
  // All has no letter of its own and gives an empty string.
  EXPECT_EQ(TCrConvertEnum::QVYesNoAllEnumToType(TQVYesNoAll::qvAll), "");

  using C = TCleanupCharCaseType;
  EXPECT_EQ(TCrConvertEnum::QVCharCaseStrtoEnum("n"), C::ccNone);
  EXPECT_EQ(TCrConvertEnum::QVCharCaseStrtoEnum("p"), C::ccProper);
  EXPECT_EQ(TCrConvertEnum::QVCharCaseStrtoEnum("u"), C::ccUpper);
  // Without the exact match this would be upper case.
  EXPECT_EQ(TCrConvertEnum::QVCharCaseStrtoEnum("U"), C::ccNone);

  using R = TQVRequiredAlert;
  EXPECT_EQ(TCrConvertEnum::QVRequiredAlertToEnum("a"), R::raAlert);
  EXPECT_EQ(TCrConvertEnum::QVRequiredAlertToEnum("y"), R::raRequired);
  EXPECT_EQ(TCrConvertEnum::QVRequiredAlertToEnum("n"), R::raNone);
  EXPECT_EQ(TCrConvertEnum::QVRequiredAlertToEnum("Y"), R::raNone);

  // Of these three targets, only the preview itself does not skip it.
  EXPECT_FALSE(SkipsPreview(TQVPrintReportTo::ptPreview));
  EXPECT_TRUE(SkipsPreview(TQVPrintReportTo::ptPDF));
  EXPECT_TRUE(SkipsPreview(TQVPrintReportTo::ptPrinter));
}

}  // namespace
}  // namespace zin
