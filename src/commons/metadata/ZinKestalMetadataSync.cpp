/*
 * Fills a user's empty layout sections from the application's options, then moves chosen lines out
 * of an old INI file. Two tables drive it: one names the sections to copy and whether a clear
 * erases them, the other maps old sections to their new place. DoExecute walks the first and hands
 * over to MigrateOldIniFile, which walks the second. Both option sets come from the global
 * services, and changes to them are followed by UpdateFile.
 */
#include "commons/metadata/ZinKestalMetadataSync.h"

#include <filesystem>
#include <system_error>

#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"

namespace meta {

namespace {

struct LayoutSection {
  const char* name;
  bool erased_by_clear;
};
// The cemetery program hosts its overview as "TCEMOverviewForm", whose
// section holds the reports of the overview's Reports tab: it is a layout
// section beside the framework overview's.
constexpr LayoutSection kLayoutSections[] = {
    {"TZINOverViewForm", true},
    {"TCEMOverviewForm", true},
    {"TQVMGWForm", true},
    {"TQVMCWForm", true},
    {"TQVMOWForm", true},
    {"TQVCSWForm", true},
    {"Graves", true},
    {"Deeds", true},
    {"Contacts", true},
    {"Occupants", true},
    {"PrimaryTasks", false},
    // The map options a new user starts with (whether the GIS map is in use):
    // filled like a layout section, but kept by Clear, which resets layouts
    // only.
    {"Esri", false},
};

struct Migration {
  const char* old_section;
  const char* target_section;
  bool to_user;       // user options, else application options
  bool reports_only;  // only idents that begin with "Reports"
};
constexpr Migration kMigrations[] = {
    {"TZINOverViewForm", "TZINOverViewForm", true, true},
    {"TQVGravesChildForm", "TQVMGWForm", true, true},
    {"TQVOccupantsChildForm", "TQVMCWForm", true, true},
    {"TQVContactsChildForm", "TQVMOWForm", true, true},
    {"TQVCemeteriesChildForm", "TQVCSWForm", true, true},
    {"Graves", "Graves", true, true},
    {"Contacts", "Contacts", true, true},
    {"Occupants", "Occupants", true, true},
    {"WebSites", "WebSites", false, false},
};

}  // namespace

TZinKestalMetadataSyncAppUserOptions::TZinKestalMetadataSyncAppUserOptions() {
  FAppList.SetDuplicates(rtl::TDuplicates::dupIgnore);
  FUserList.SetDuplicates(rtl::TDuplicates::dupIgnore);
}

TQVKestalMetadataSyncAppUserOptions::TQVKestalMetadataSyncAppUserOptions(std::string old_ini_file)
    : old_ini_file_(std::move(old_ini_file)) {
  if (old_ini_file_.empty())
    old_ini_file_ =
        (std::filesystem::path(zin::PlatformEnvironment::ProgramPath()).parent_path() / "qv400.ini")
            .string();
}

void TQVKestalMetadataSyncAppUserOptions::DoExecute() {
  zin::TCustomIniFile& app = AppINIOptionsService().INI();
  zin::TCustomIniFile& user = UserINIOptionsService().INI();
  for (const LayoutSection& section : kLayoutSections) {
    app.ReadSectionValues(section.name, FAppList);
    user.ReadSectionValues(section.name, FUserList);
    // One line of the user's own is enough to leave the whole section alone, so a line added later
    // to the application's section does not reach that user.
    if (FUserList.Count() > 0) continue;
    for (int i = 0; i < FAppList.Count(); ++i)
      user.WriteString(section.name, FAppList.Names(i), FAppList.ValueFromIndex(i));
    user.UpdateFile();
  }
  // Must follow the copy: migrated lines would make a user's section non-empty, and the
  // application's lines for it would then be skipped.
  MigrateOldIniFile();
}

void TQVKestalMetadataSyncAppUserOptions::MigrateOldIniFile() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(old_ini_file_, error)) return;
  zin::TIniFile old_ini(old_ini_file_);
  zin::TCustomIniFile& app = AppINIOptionsService().INI();
  zin::TCustomIniFile& user = UserINIOptionsService().INI();
  bool changed = false;
  auto save = [&] {
    if (!changed) return;
    user.UpdateFile();
    app.UpdateFile();
  };
  // Lines leave the old file as the loop runs, so what was already written is saved even when an
  // exception ends it early.
  try {
    for (const Migration& migration : kMigrations) {
      zin::TCustomIniFile& target = migration.to_user ? user : app;
      rtl::TStringList old_lines;
      old_ini.ReadSectionValues(migration.old_section, old_lines);
      rtl::TStringList target_lines;  // case-insensitive by default
      target.ReadSectionValues(migration.target_section, target_lines);
      for (int i = 0; i < old_lines.Count(); ++i) {
        const std::string ident = old_lines.Names(i);
        // Case counts here: "ReportsTab" is taken, "reportsTab" is not. An ident shorter than
        // seven characters compares unequal.
        const bool taken = !migration.reports_only || ident.compare(0, 7, "Reports") == 0;
        // The whole "ident=value" line is looked up, so an ident that the target holds with a
        // different value is overwritten with the old one.
        if (taken && target_lines.IndexOf(old_lines[i]) < 0) {
          target.WriteString(migration.target_section, ident, old_lines.ValueFromIndex(i));
          changed = true;
        }
        // Also runs for idents that were not taken, which are thereby dropped. old_lines is a
        // separate list, so deleting here does not shift the loop's index.
        old_ini.DeleteKey(migration.old_section, ident);
      }
    }
  } catch (...) {
    save();
    throw;
  }
  save();
}

void TQVKestalMetadataSyncAppUserOptions::DoClear() {
  zin::TCustomIniFile& user = UserINIOptionsService().INI();
  for (const LayoutSection& section : kLayoutSections)
    if (section.erased_by_clear) user.EraseSection(section.name);
  user.UpdateFile();
}

}  // namespace meta
