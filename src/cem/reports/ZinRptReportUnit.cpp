/*
 * Template files are scanned as text lines for captions and tags, and folder settings come from
 * the application INI, with fallbacks when it is not open. The list routines work on
 * "folder\caption=file" lines: the name part gives the folder to group by, the value part the file
 * to read. FilterReportsByIniSection and OrderReportsByTag build a new list and then replace the
 * caller's. The path routines depend on the reports root ending in a separator.
 */
#include "cem/reports/ZinRptReportUnit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

std::string WithoutQuotes(const std::string& text) {
  // Quotes go first and blanks second, so blanks just inside the quotes are trimmed as well: "'
  // Deeds '" gives "Deeds".
  return rtl::Trim(rtl::StringReplace(text, "'", "", rtl::rfReplaceAll));
}

// The text after the line's first "=", trimmed, single quotes removed.
std::string ValueOfLine(const std::string& line) {
  // Splitting at the first "=" keeps later ones in the value: "Title = 'A=B'" gives "A=B". A line
  // without "=" gives an empty value.
  const std::size_t equals = line.find('=');
  return WithoutQuotes(equals == std::string::npos ? std::string() : line.substr(equals + 1));
}

rtl::TStringList TemplateLines(const std::string& file_name) {
  rtl::TStringList lines;
  lines.LoadFromFile(file_name);
  return lines;
}

std::string ReadAppIni(const std::string& section, const std::string& key,
                       const std::string& fallback) {
  return zin::AppIniOpen() ? zin::AppIni().ReadString(section, key, fallback) : fallback;
}

}  // namespace

std::string ReportsRootFolder() {
  const std::string data_folder =
      rtl::IncludeTrailingPathDelimiter(zin::PlatformEnvironment::ProgramDataFolder());
  // IsStandardReport needs the trailing separator: without it, the rest of a path would begin with
  // the separator and not with "standard".
  return rtl::IncludeTrailingPathDelimiter(ReadAppIni("Paths", "Reports", data_folder + "REPORTS"));
}

std::string ReportProgramName() {
  const std::string name = rtl::ExtractFileName(zin::PlatformEnvironment::ProgramPath());
  return rtl::ChangeFileExt(name, "");
}

std::string CustomReportsFolder() {
  return meta::DbFolderService().ReportsFolder() + ReportProgramName() + "/";
}

bool IsStandardReport(const std::string& path, bool lower_case) {
  std::string rest = lower_case ? rtl::LowerCase(path) : path;
  const std::string root = lower_case ? rtl::LowerCase(ReportsRootFolder()) : ReportsRootFolder();
  // With the root "/data/REPORTS/", the path "/data/REPORTS/standard/a.rtm" leaves
  // "standard/a.rtm", which matches. A relative path that already begins with "standard" matches
  // too.
  rest = rtl::StringReplace(rest, root, "", rtl::rfReplaceAll);
  return rest.compare(0, 8, "standard") == 0;
}

std::string ReportFileInFolder(const std::string& folder, const std::string& relative) {
  const std::string name = rtl::Trim(rtl::StringReplace(relative, "\\", "/", rtl::rfReplaceAll));
  if (name.empty()) return {};
  const std::filesystem::path path(name);
  // On Windows "C:x.rtm" is not absolute, as it depends on the drive's current folder, but it has
  // a root name and is refused by the second test.
  if (path.is_absolute() || path.has_root_name()) return {};
  // Whole parts are compared, so "a..b.rtm" passes, while "sub/../x.rtm" is refused although it
  // would stay inside the folder.
  for (const std::filesystem::path& part : path)
    if (part == "..") return {};
  return rtl::IncludeTrailingPathDelimiter(folder) + name;
}

std::string ReadReportCaption(const std::string& file_name, bool cut_program_suffix) {
  const rtl::TStringList lines = TemplateLines(file_name);
  std::string caption = rtl::ExtractFileName(file_name);
  for (int i = 0; i < lines.Count(); ++i) {
    // The first line holding this word in exactly this case decides. If its value is empty the
    // caption is empty; the file name stands in only when no line matches.
    if (lines[i].find("ArchiveFileName") != std::string::npos) {
      caption = ValueOfLine(lines[i]);
      break;
    }
  }
  if (cut_program_suffix && !rtl::Trim(caption).empty()) {
    // The cut starts at the first "&": "Deeds&Office" gives "Deeds".
    const std::size_t amp = caption.find('&');
    if (amp != std::string::npos) caption.resize(amp);
  }
  return caption;
}

std::string ReadTemplateValue(const std::string& file_name, const std::string& word) {
  const rtl::TStringList lines = TemplateLines(file_name);
  const std::string wanted = rtl::UpperCase(word);
  for (int i = 0; i < lines.Count(); ++i)
    if (rtl::UpperCase(lines[i]).find(wanted) != std::string::npos) return ValueOfLine(lines[i]);
  // A caller must expect the file name as the sign of a missing value; OrderReportsByTag turns it
  // into tag 0 through StrToIntDef.
  return file_name;
}

std::string CapitalizeWords(const std::string& text) {
  std::string result = text;
  // Only the first letter of a word changes: "open gRAVES" gives "Open GRAVES". Letters outside a
  // to z stay as they are.
  for (std::size_t i = 0; i < result.size(); ++i)
    if ((i == 0 || result[i - 1] == ' ') && result[i] >= 'a' && result[i] <= 'z')
      result[i] = static_cast<char>(result[i] - 'a' + 'A');
  return result;
}

std::string TranslateDirectoryAlias(const std::string& path, char separator,
                                    const std::string& section) {
  std::string result;
  std::size_t start = 0;
  // The last part has no separator after it, so end becomes the path's size and the next start
  // lies past it, which ends the loop. Empty parts are dropped: "deeds\\open graves" with a
  // doubled separator gives "Deeds\Open Graves" when neither has an alias.
  while (start <= path.size()) {
    std::size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    const std::string item = rtl::Trim(path.substr(start, end - start));
    if (!item.empty()) {
      const std::string key = CapitalizeWords(item);
      if (!result.empty()) result += separator;
      result += ReadAppIni(section, key, key);
    }
    start = end + 1;
  }
  return result;
}

std::string ReportEntryFolder(const std::string& entry_name) {
  const std::size_t last = entry_name.rfind(kReportDelimiter);
  return last == std::string::npos ? std::string() : entry_name.substr(0, last);
}

bool FilterReportsByIniSection(rtl::TStringList& list, const std::string& section) {
  rtl::TStringList lines;
  if (zin::AppIniOpen()) zin::AppIni().ReadSectionValues(section, lines);
  rtl::TStringList order;
  order.SetSorted(true);
  order.SetDuplicates(rtl::TDuplicates::dupIgnore);
  // Whole lines are sorted as text, so the keys before "=" set the folder order, and "10=" comes
  // before "2=". Identical lines count once.
  for (int i = 0; i < lines.Count(); ++i) order.Add(lines[i]);
  // This tests the section's lines, not the matches: a section naming no folder in the list
  // empties the list and answers true.
  if (order.Count() == 0) return false;
  rtl::TStringList result;
  for (int i = 0; i < order.Count(); ++i) {
    const std::string folder = rtl::Trim(order.ValueFromIndex(i));
    for (int j = 0; j < list.Count(); ++j)
      if (rtl::Trim(ReportEntryFolder(list.Names(j))) == folder) result.Add(list[j]);
  }
  // A sorted string list would arrange the entries by text, so sorting is switched off before the
  // new order is assigned.
  list.SetSorted(false);
  list.Assign(result);
  return true;
}

void OrderReportsByTag(rtl::TStringList& list) {
  std::vector<std::string> folders;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string name = list.Names(i);
    const std::size_t last = name.rfind(kReportDelimiter);
    const std::string folder = last == std::string::npos ? std::string() : name.substr(0, last + 1);
    // Folders are gathered in the order in which they first appear, and that order is kept in the
    // result. Entries without a folder form a group of their own under the empty name.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  rtl::TStringList result;
  for (const std::string& folder : folders) {
    rtl::TStringList tagged;
    rtl::TStringList untagged;
    tagged.SetSorted(true);
    // Entries may share a tag, and equal lines are accepted so that none is lost in the sorting.
    tagged.SetDuplicates(rtl::TDuplicates::dupAccept);
    untagged.SetSorted(true);
    untagged.SetDuplicates(rtl::TDuplicates::dupAccept);
    for (int i = 0; i < list.Count(); ++i) {
      const std::string name = list.Names(i);
      const std::size_t last = name.rfind(kReportDelimiter);
      if ((last == std::string::npos ? std::string() : name.substr(0, last + 1)) != folder)
        continue;
      const std::string file = list.ValueFromIndex(i);
      if (!rtl::FileExists(file)) continue;
      // A template without a tag, or with one that is not a number, gives 0 and goes to the
      // untagged group.
      const int tag = rtl::StrToIntDef(ReadTemplateValue(file, "TAG"), 0);
      if (tag >= 1) {
        char key[4];
        // Two digits make text order equal number order: 7 gives "07" and sorts before "12". A tag
        // of 112 also gives "12", and 100 gives "00", ahead of the rest. The remainder keeps the
        // key within its four bytes.
        std::snprintf(key, sizeof key, "%02d", tag % 100);
        tagged.Add(std::string(key) + "=" + list[i]);
      } else {
        untagged.Add(list[i]);
      }
    }
    // The value after the first "=" is the original entry: "07=Deeds\Open=/r/a.rtm" gives back
    // "Deeds\Open=/r/a.rtm". Untagged entries carry no such key and are added whole.
    for (int i = 0; i < tagged.Count(); ++i) result.Add(tagged.ValueFromIndex(i));
    for (int i = 0; i < untagged.Count(); ++i) result.Add(untagged[i]);
  }
  list.SetSorted(false);
  list.Assign(result);
}

}  // namespace cem::reports
