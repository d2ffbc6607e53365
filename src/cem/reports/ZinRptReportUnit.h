// Where report templates live and how they are listed.
//
// Templates sit in two trees: the standard reports below the reports root
// folder (its "standard" folder, in lower case as the paths stored in the
// options spell it) and the custom reports the users clone and edit, one
// folder per database server. These routines answer the folders,
// whether a path is a standard report, a template's caption and its other
// values, how folder names are shown (the "DirectoryAlias" section of the
// application INI) and the order in which templates are listed.
//
// A report list holds lines "<shown folder>\<caption>=<full file name>".
// Template files are read line by line as plain text; a file that cannot be
// read raises rtl::EFOpenError. UI thread only (they read the application INI).
#pragma once

#include <string>

#include "rtl/StringList.h"

namespace cem::reports {

// The entries' folder separator, whatever the file system's is.
inline constexpr char kReportDelimiter = '\\';

// The "Reports" key of the "Paths" section, else the program's folder
// followed by "REPORTS"; always with a trailing folder separator.
std::string ReportsRootFolder();

// The suite's reports folder (folder service) followed by the program's name
// and a separator; only the program's name and a separator when the folder
// service knows no folder (a path relative to the current folder).
std::string CustomReportsFolder();

// The program's file name without folder and extension.
std::string ReportProgramName();

// Whether a path names a standard report: the root is removed from it and
// what is left must begin with "standard". With `lower_case` both are
// lower-cased first; without it only a lower-case folder name matches.
bool IsStandardReport(const std::string& path, bool lower_case);

// The file of a template named relative to `folder` (an INI value, a list
// line). Backslashes count as separators. Empty when the name is blank,
// absolute or climbs out of the folder with "..": such a name never reaches
// a file outside the reports folders.
std::string ReportFileInFolder(const std::string& folder, const std::string& relative);

// The template's title (its "ArchiveFileName" value, quotes removed), else
// its file name. With `cut_program_suffix` a trailing "&" and program name
// is cut off.
std::string ReadReportCaption(const std::string& file_name, bool cut_program_suffix);

// The value of the first line that contains `word` (compared upper-cased),
// quotes removed; the file name when no line does.
std::string ReadTemplateValue(const std::string& file_name, const std::string& word);

// Upper-cases every letter a to z that starts the text or follows a blank.
std::string CapitalizeWords(const std::string& text);

// The path as shown: each part (split at `separator`, blanks skipped) is
// replaced by its alias in `section`, keyed by the part with capitalised
// words; a part without alias shows as that key.
std::string TranslateDirectoryAlias(const std::string& path, char separator = kReportDelimiter,
                                    const std::string& section = "DirectoryAlias");

// Keeps only the entries whose folder a line of `section` names, folders in
// the order of the section's sorted lines. False, list untouched, when the
// section is empty or missing.
bool FilterReportsByIniSection(rtl::TStringList& list, const std::string& section);

// Orders the entries folder by folder: templates with a "TAG" of 1 or more
// first, by the tag's last two digits, then the others by their text.
// Entries whose file is gone are dropped.
void OrderReportsByTag(rtl::TStringList& list);

// The entry's folder part: its name up to its last delimiter, without it.
std::string ReportEntryFolder(const std::string& entry_name);

}  // namespace cem::reports
