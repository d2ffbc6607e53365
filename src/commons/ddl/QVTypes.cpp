/*
 * Translates between enumerations and their short text codes by exact comparison. Reading a code
 * never fails, since a text that matches none falls through to a default value. In the writing
 * direction, the enumerator that breaks out of the switch takes the return after it.
 */
#include "commons/ddl/QVTypes.h"

namespace zin {

TQVWorkspaceType TCrConvertEnum::WorkspaceTypeToToEnum(std::string_view value) {
  if (value == "o") return TQVWorkspaceType::wtOccupant;
  if (value == "a") return TQVWorkspaceType::wtAddress;
  if (value == "s") return TQVWorkspaceType::wtSystem;
  // Unknown codes are not kept: "x" becomes wtUnknown, which WorkspaceTypeEnumToType writes back
  // as "u".
  return TQVWorkspaceType::wtUnknown;
}

std::string TCrConvertEnum::WorkspaceTypeEnumToType(TQVWorkspaceType value) {
  switch (value) {
    case TQVWorkspaceType::wtOccupant:
      return "o";
    case TQVWorkspaceType::wtAddress:
      return "a";
    case TQVWorkspaceType::wtSystem:
      return "s";
    case TQVWorkspaceType::wtUnknown:
      break;
  }
  return "u";
}

std::string TCrConvertEnum::WorkspaceTypeToStr(std::string_view value) {
  if (value == "o") return "Occupant";
  if (value == "a") return "Address";
  return {};
}

std::string TCrConvertEnum::QVYesNoAllEnumToType(TQVYesNoAll value) {
  switch (value) {
    case TQVYesNoAll::qvYes:
      return "y";
    case TQVYesNoAll::qvNo:
      return "n";
    case TQVYesNoAll::qvAll:
      break;
  }
  return {};
}

TCleanupCharCaseType TCrConvertEnum::QVCharCaseStrtoEnum(std::string_view value) {
  if (value == "p") return TCleanupCharCaseType::ccProper;
  if (value == "u") return TCleanupCharCaseType::ccUpper;
  // "n" needs no test of its own, because it ends here with every unmatched text.
  return TCleanupCharCaseType::ccNone;
}

TQVRequiredAlert TCrConvertEnum::QVRequiredAlertToEnum(std::string_view value) {
  if (value == "a") return TQVRequiredAlert::raAlert;
  if (value == "y") return TQVRequiredAlert::raRequired;
  return TQVRequiredAlert::raNone;
}

// Tests against the preview alone, so a newly added target would skip it too.
bool SkipsPreview(TQVPrintReportTo target) { return target != TQVPrintReportTo::ptPreview; }

}  // namespace zin
