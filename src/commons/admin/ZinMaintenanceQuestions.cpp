/*
 * Words the questions and result lines for replacing, closing and backing up a database. Both
 * questions share one helper, so the default button and the reading of the answer cannot differ
 * between them; the other functions only assemble text.
 */
#include "commons/admin/ZinMaintenanceQuestions.h"

#include <array>
#include <cstdio>

#include "commons/ui/ZinDialogService.h"

namespace zin {

namespace {

// Only mrYes counts as consent; whatever else the dialog returns is taken as a refusal.
bool AskYesNoDefaultNo(const std::string& text) {
  MessageDialogRequest request;
  request.text = text;
  request.dlg_type = TMsgDlgType::mtConfirmation;
  request.buttons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
  request.default_button = TMsgDlgBtn::mbNo;
  return InstalledDialogService().MessageDialog(request) == mrYes;
}

}  // namespace

bool AskReplaceDatabase(const std::string& alias, const std::string& stamp,
                        const std::string& file) {
  return AskYesNoDefaultNo("Replace the database " + alias + " with the backup of " + stamp +
                           (file.empty() ? std::string() : " (" + file + ")") + "?");
}

bool AskCloseDatabase(const std::string& alias, const std::string& action) {
  return AskYesNoDefaultNo("The database " + alias + " is open. Close it to " + action + "?");
}

std::string ByteSizeText(std::uintmax_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  constexpr std::array<const char*, 3> kUnits = {"KB", "MB", "GB"};
  double size = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // Unit 0 is KB because the first division is already done. 2621440 bytes start as 2560, are
  // divided once more and give "2.5 MB". The bound on unit stops at the last entry, so larger
  // sizes stay in GB.
  while (size >= 1024 && unit + 1 < kUnits.size()) {
    size /= 1024;
    ++unit;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f %s", size, kUnits[unit]);
  return text.data();
}

std::string BackupWrittenText(const std::string& file, std::optional<std::uintmax_t> size) {
  return "The backup was written to " + file +
         (size ? " (" + ByteSizeText(*size) + ")" : std::string()) + ".";
}

}  // namespace zin
