/*
 * Ties each small user setting to a section and key of the options store. Getters and setters pass
 * through short helpers that ask for the options service on each call, so a service installed
 * later is used from the next call on. Reads fall back to a default without a service, while
 * writes raise an exception and update the store after each change.
 */
#include "commons/ui/QVUserOptions.h"

#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

constexpr const char* kPrimaryTasks = "PrimaryTasks";
constexpr const char* kImportWizard = "IMPORTWIZARD";
constexpr const char* kGeneral = "General";

bool ReadBool(const char* section, const char* ident, bool fallback) {
  const auto service = UserINIOptionsService();
  // The fallback serves two cases: no service is installed, or the store has no value under this
  // key.
  return service ? service->GetINI().ReadBool(section, ident, fallback) : fallback;
}

std::string ReadString(const char* section, const char* ident) {
  const auto service = UserINIOptionsService();
  // A missing service and an absent key both give an empty text, so callers cannot tell the two
  // apart.
  return service ? service->GetINI().ReadString(section, ident, "") : std::string();
}

TCustomIniFile& WritableOptions() {
  const auto service = UserINIOptionsService();
  // Raised before anything is written, so a setter called without a service changes nothing.
  if (!service) throw rtl::Exception("Cannot store user options: no user options are open");
  return service->GetINI();
}

void WriteBool(const char* section, const char* ident, bool value) {
  TCustomIniFile& ini = WritableOptions();
  ini.WriteBool(section, ident, value);
  // A store that buffers its writes would otherwise keep the change in memory only.
  ini.UpdateFile();
}

void WriteString(const char* section, const char* ident, const std::string& value) {
  TCustomIniFile& ini = WritableOptions();
  ini.WriteString(section, ident, value);
  ini.UpdateFile();
}

}  // namespace

bool TQVUserOptions::DefaultToGravesList() const {
  return ReadBool(kPrimaryTasks, "TQVMGWForm", true);
}
bool TQVUserOptions::DefaultToContactsList() const {
  return ReadBool(kPrimaryTasks, "TQVMCWForm", true);
}
bool TQVUserOptions::DefaultToOccsList() const {
  return ReadBool(kPrimaryTasks, "TQVMOWForm", true);
}
bool TQVUserOptions::DefaultToCemSetupList() const {
  // Unlike the other three workspaces, this one answers false until a choice is stored.
  return ReadBool(kPrimaryTasks, "TQVCSWForm", false);
}

bool TQVUserOptions::FileHasHeaders() const {
  return ReadBool(kImportWizard, "FILEHASHEADERS", true);
}
void TQVUserOptions::SetFileHasHeaders(bool value) {
  WriteBool(kImportWizard, "FILEHASHEADERS", value);
}
std::string TQVUserOptions::ImportFile() const { return ReadString(kImportWizard, "IMPORTFILE"); }
void TQVUserOptions::SetImportFile(const std::string& value) {
  WriteString(kImportWizard, "IMPORTFILE", value);
}
std::string TQVUserOptions::ImportFileType() const {
  return ReadString(kImportWizard, "IMPORTTYPE");
}
void TQVUserOptions::SetImportFileType(const std::string& value) {
  WriteString(kImportWizard, "IMPORTTYPE", value);
}

TFieldSeparator TQVUserOptions::FieldSeparator() const {
  // Only the exact text EXCEL selects fsExcel; an absent key or another text reads as
  // fsCommaorTab.
  return ReadString(kImportWizard, "FIELDSEPARATOR") == "EXCEL" ? TFieldSeparator::fsExcel
                                                                : TFieldSeparator::fsCommaorTab;
}

void TQVUserOptions::SetFieldSeparator(TFieldSeparator value) {
  // Stays empty for fsComma and fsTab, which match neither test below.
  std::string text;
  if (value == TFieldSeparator::fsCommaorTab) text = "AUTODETECT";
  if (value == TFieldSeparator::fsExcel) text = "EXCEL";
  WriteString(kImportWizard, "FIELDSEPARATOR", text);
}

bool TQVUserOptions::ShowGridHints() const { return ReadBool(kGeneral, "GridHints", true); }
void TQVUserOptions::SetShowGridHints(bool value) { WriteBool(kGeneral, "GridHints", value); }
bool TQVUserOptions::ShowGridNavBar() const { return ReadBool(kGeneral, "GridNavBar", false); }
void TQVUserOptions::SetShowGridNavBar(bool value) { WriteBool(kGeneral, "GridNavBar", value); }
std::string TQVUserOptions::MapPrintSetup() const { return ReadString(kGeneral, "MapPrintSetup"); }
void TQVUserOptions::SetMapPrintSetup(const std::string& value) {
  WriteString(kGeneral, "MapPrintSetup", value);
}

void TQVUserOptions::ResetOptionalMessages() {
  TCustomIniFile& ini = WritableOptions();
  // Erasing the whole section means that the single messages' keys need not be known here.
  ini.EraseSection(kShowOptionalMessagesSection);
  ini.UpdateFile();
}

TQVUserOptions& UserOptions() {
  // Built at the first call; as it holds no state, it needs no set-up order.
  static TQVUserOptions options;
  return options;
}

}  // namespace zin
