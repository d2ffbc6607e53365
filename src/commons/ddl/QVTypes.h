// Small enumerations of the cemetery application and their text codes.
//
// The codes are the one-letter texts stored in options and layouts; every
// comparison is exact and case-sensitive ("O" is not "o"). Stateless.
#pragma once

#include <string>
#include <string_view>

namespace zin {

enum class TQVWorkspaceType { wtOccupant, wtAddress, wtSystem, wtUnknown };
enum class TQVYesNoAll { qvYes, qvNo, qvAll };
enum class TQVRequiredAlert { raNone, raRequired, raAlert };
enum class TQVPrintReportTo { ptPreview, ptPDF, ptPrinter };
enum class TCleanupCharCaseType { ccUpper, ccProper, ccNone };

class TCrConvertEnum {
 public:
  TCrConvertEnum() = delete;

  // "o" wtOccupant, "a" wtAddress, "s" wtSystem, anything else wtUnknown.
  static TQVWorkspaceType WorkspaceTypeToToEnum(std::string_view value);
  // wtOccupant "o", wtAddress "a", wtSystem "s", wtUnknown "u".
  static std::string WorkspaceTypeEnumToType(TQVWorkspaceType value);
  // "o" "Occupant", "a" "Address", anything else (also "s") empty.
  static std::string WorkspaceTypeToStr(std::string_view value);
  // qvYes "y", qvNo "n", qvAll empty.
  static std::string QVYesNoAllEnumToType(TQVYesNoAll value);
  // "n" ccNone, "p" ccProper, "u" ccUpper, anything else ccNone.
  static TCleanupCharCaseType QVCharCaseStrtoEnum(std::string_view value);
  // "a" raAlert, "y" raRequired, anything else raNone.
  static TQVRequiredAlert QVRequiredAlertToEnum(std::string_view value);
};

// True for every report target but the preview.
bool SkipsPreview(TQVPrintReportTo target);

}  // namespace zin
