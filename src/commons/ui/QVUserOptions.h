// The small per-user settings that belong to no form: which workspaces open
// with their record list expanded, the import wizard's last choices, grid
// hints and navigator, the map printer set-up, and the reset of the optional
// messages. Every property reads or writes one key of the current user's
// options (the installed user options service, ZinINIOptionsService.h); the
// object keeps nothing itself, so two reads always agree with the store.
// Writers update the options at once. UI thread only.
#pragma once

#include <string>

namespace zin {

enum class TFieldSeparator { fsCommaorTab, fsExcel, fsComma, fsTab };

class TQVUserOptions {
 public:
  TQVUserOptions() = default;
  TQVUserOptions(const TQVUserOptions&) = delete;
  TQVUserOptions& operator=(const TQVUserOptions&) = delete;

  // Section "PrimaryTasks", keyed by the workspace forms' class names.
  bool DefaultToGravesList() const;
  bool DefaultToContactsList() const;
  bool DefaultToOccsList() const;
  bool DefaultToCemSetupList() const;

  // Section "IMPORTWIZARD".
  bool FileHasHeaders() const;
  void SetFileHasHeaders(bool value);
  std::string ImportFile() const;
  void SetImportFile(const std::string& value);
  std::string ImportFileType() const;
  void SetImportFileType(const std::string& value);
  // Stored as "AUTODETECT" or "EXCEL"; comma and tab have no text of their
  // own and so read back as fsCommaorTab.
  TFieldSeparator FieldSeparator() const;
  void SetFieldSeparator(TFieldSeparator value);

  // Section "General".
  bool ShowGridHints() const;
  void SetShowGridHints(bool value);
  bool ShowGridNavBar() const;
  void SetShowGridNavBar(bool value);
  // The map print preview's printer set-up, stored unchanged.
  std::string MapPrintSetup() const;
  void SetMapPrintSetup(const std::string& value);

  // Erases the "Do not show this message again" choices, so that every
  // optional message shows again.
  void ResetOptionalMessages();
};

// Reads answer the defaults while no user options service is installed;
// writes then raise rtl::Exception, since the value would be lost. Errors of
// the store itself propagate.
TQVUserOptions& UserOptions();

}  // namespace zin
