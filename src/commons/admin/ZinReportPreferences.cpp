/*
 * Keeps the assignment of report templates to tasks in "name=value" lists that stand between the
 * options files and the controls. LoadReportsFromDirectory builds the catalogue FAllReports and
 * has to run before LoadDataFromIni, which shows it in the tree and reads the tasks and their
 * stored reports. The editing methods change the trees and FTaskReports in memory, and
 * SaveDataToIni writes the user's part back. A task is filed as "type&caption=value", an
 * assignment as "type&task key=caption&path", so the type up to the first "&" links them.
 */
#include "commons/admin/ZinReportPreferences.h"

#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>

#include "commons/admin/ZinReportPanelServices.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinTreeListUtils.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr const char* kPrefsSection = "ReportPreferences";
constexpr const char* kPrintToPrinterKey = "TaskListTypePrintToPrinter";

// Fetched anew at each call and raised as an error when no user options are open, so callers need
// no test of their own.
TCustomIniFile& UserIni() {
  const auto service = UserINIOptionsService();
  if (!service)
    throw rtl::Exception("The report assignments cannot be reached: no user options are open");
  return service->GetINI();
}

// Reads the switches of the application options, which may be written in several ways; blank or
// missing text is false.
bool IsTrueItem(const std::string& text) {
  const std::string t = rtl::UpperCase(rtl::Trim(text));
  return t == "1" || t == "TRUE" || t == "YES" || t == "T" || t == "Y";
}

// Narrower than IsTrueItem: it reads the user's printer switches, which UpdateToPrinter writes as
// "TRUE" or "FALSE". A "1" is on for IsTrueItem but off here.
bool IsTrueSwitch(const std::string& text) {
  const std::string t = rtl::UpperCase(rtl::Trim(text));
  return t == "T" || t == "TRUE";
}

// The option lists run in parallel by position; one that is shorter than the list of types yields
// an empty text for the rest.
std::string Item(const rtl::TStringList& list, int index) {
  return index < list.Count() ? list[index] : "";
}

// A missing name and an empty value look the same to the caller.
std::string ValueOf(const rtl::TStringList& list, const std::string& name) {
  const int index = list.IndexOfName(name);
  return index >= 0 ? list.ValueFromIndex(index) : std::string();
}

// Empty texts match nothing. A plain find would report an empty part at position 0, and the empty
// second text passed to FindContaining would then match the first node.
bool Contains(const std::string& text, const std::string& part) {
  return !text.empty() && !part.empty() && text.find(part) != std::string::npos;
}

// Tree nodes in index order (parents before their children).
template <class Visit>
int FindNode(QTreeWidget* tree, Visit matches) {
  // The index counts every node, nested ones included, and only NodeAt can turn it back into a
  // node, so both must walk the tree in the same way. The visitor gets the text trimmed and in
  // upper case and has to compare with text in that form.
  int index = 0;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++index)
    if (matches(rtl::UpperCase(rtl::Trim((*it)->text(0).toStdString())))) return index;
  return -1;
}

// Gives null when the index lies past the last node.
QTreeWidgetItem* NodeAt(QTreeWidget* tree, int index) {
  QTreeWidgetItemIterator it(tree);
  for (int i = 0; *it != nullptr && i < index; ++i) ++it;
  return *it;
}

int FindExact(QTreeWidget* tree, const std::string& first, const std::string& second) {
  const std::string a = rtl::UpperCase(rtl::Trim(first));
  const std::string b = rtl::UpperCase(rtl::Trim(second));
  return FindNode(tree, [&](const std::string& node) { return node == a || node == b; });
}

// Matches in both directions: "Bill" finds a node "Bills", and "Bills 2" finds it as well. The
// first hit in tree order wins, not the closest one.
int FindContaining(QTreeWidget* tree, const std::string& first, const std::string& second) {
  const std::string a = rtl::UpperCase(rtl::Trim(first));
  const std::string b = rtl::UpperCase(rtl::Trim(second));
  return FindNode(tree, [&](const std::string& node) {
    return Contains(a, node) || Contains(node, a) || Contains(node, b) || Contains(b, node);
  });
}

std::string Slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// An empty folder stays empty, so it does not turn into the root "/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The path of a template inside a folder, or empty when it is not inside.
std::string RelativeTo(const std::string& path, const std::string& folder) {
  // The closing slash keeps a folder "/rep" from claiming "/reports/a.rtm", while
  // "/rep/standard/a.rtm" gives "standard/a.rtm". The size test refuses an empty folder and a bare
  // "/". Letter case counts.
  const std::string base = WithSlash(Slashes(folder));
  const std::string p = Slashes(path);
  if (base.size() > 1 && p.size() > base.size() && p.compare(0, base.size(), base) == 0)
    return p.substr(base.size());
  return {};
}

}  // namespace

// Only the shipped root is known from here on; the custom folder is recorded by
// LoadReportsFromDirectory.
TZINReportPreferences::TZINReportPreferences()
    : FReportsDir(ReportPanelServices().reports_root_folder()) {}

bool TZINReportPreferences::ShowUserGroup() {
  return AppIni().ReadBool(kPrefsSection, "ShowUserGroup", false);
}

// Gives the section of the user's file that holds a task's reports, and the second half of a name
// in FTaskReports. A value that names a registered form class is the key itself; for "NOFORM" or
// any other value the caption is. Form classes must therefore be registered before loading, or the
// same task is looked up under another key.
std::string TZINReportPreferences::TaskKey(const std::string& task_caption,
                                           const std::string& task_value) {
  if (task_value != "NOFORM" && FindFormClass(task_value) != nullptr) return task_value;
  return task_caption;
}

// Each folder level is shown under the name the alias section gives it.
std::string TZINReportPreferences::TranslateFolder(const std::string& relative) const {
  // Empty levels are skipped, so doubled or closing slashes add nothing, and the result ends in
  // "\" ready for a caption. With an alias "Invoices" for "Bills" and none for "Custom",
  // "Custom/Bills" becomes "Custom\Invoices\".
  rtl::TStringList levels;
  SplitQuoted(Slashes(relative), "/", levels);
  std::string folder;
  for (int i = 0; i < levels.Count(); ++i) {
    if (levels[i].empty()) continue;
    folder += AppIni().ReadString(DirectoryAlias(), levels[i], levels[i]) + "\\";
  }
  return folder;
}

// Adds the ".rtm" files below a folder to FAllReports as "place\caption=full path". The prefix is
// put in front of the relative folder before translation, so it can have an alias too.
void TZINReportPreferences::ScanFolder(const std::string& folder, const std::string& prefix,
                                       bool standard) {
  std::error_code error;
  // A missing folder is created. If that fails, the iterator below reports the error and the scan
  // adds nothing.
  std::filesystem::create_directories(folder, error);
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && rtl::LowerCase(it->path().extension().string()) == ".rtm")
      files.push_back(it->path());
  }
  // The directory walk promises no order; sorting by path gives the same catalogue order, and the
  // same winner among equal names, on each run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // A file directly in the scanned folder has the parent ".". A shipped one is then placed under
    // "Reports", a site one straight under the prefix. A site file "Bills/x.rtm" with caption "X"
    // and no aliases is listed as "Custom\Bills\X".
    const std::string parent =
        std::filesystem::relative(file.parent_path(), folder).generic_string();
    const std::string place =
        TranslateFolder(prefix + (parent == "." ? (standard ? "Reports" : std::string()) : parent));
    std::string caption = ReportPanelServices().read_report_caption(file.string());
    bool can_load = true;
    // The hook is asked before the cut below, so it sees the caption with its "&" part.
    if (FOnCanLoadReport) FOnCanLoadReport(caption, can_load);
    if (!can_load) continue;
    const auto amp = caption.find('&');
    if (amp != std::string::npos) caption.resize(amp);
    // For site templates the test below also meets names added earlier in the same scan: of two
    // with one place and caption, the first in path order stays.
    const std::string name = place + caption;
    // A shipped template hides a site template of the same place and caption.
    if (!standard && FAllReports.IndexOfName(name) >= 0) continue;
    FAllReports.Add(name + "=" + file.string());
  }
}

// The shipped folder has to be scanned first, because the site scan checks its names against the
// shipped ones already listed.
void TZINReportPreferences::LoadReportsFromDirectory() {
  FAllReports.Clear();
  FReportsDir = ReportPanelServices().reports_root_folder();
  if (!FReportsDir.empty()) ScanFolder(WithSlash(Slashes(FReportsDir)) + "standard", "", true);
  // Only shipped templates are in the list at this point, so the sort leaves the site's templates
  // in a block of their own behind them. Searches that take the first match therefore prefer a
  // shipped template.
  std::vector<std::string> lines = FAllReports.ToVector();
  std::sort(lines.begin(), lines.end());
  FAllReports.Clear();
  for (const std::string& line : lines) FAllReports.Add(line);
  FCustomReportsDir = ReportPanelServices().custom_reports_folder();
  if (!FCustomReportsDir.empty()) ScanFolder(FCustomReportsDir, "Custom/", false);
}

void TZINReportPreferences::LoadDataFromIni() {
  if (cbPrimaryTaskType != nullptr) cbPrimaryTaskType->ClearAll();
  for (rtl::TStringList* list :
       {&FTaskSectionTypes, &FTaskAllowMult, &FTaskShowToPrinter, &FTaskPrintToPrinter,
        &FTaskListSectionDefaults, &FPrimaryTasks, &FTaskReports})
    list->Clear();
  // These lists belong together by position, and items decides how many types there are. The key
  // at the same position names the type in all the lists filled below.
  rtl::TStringList items, keys, allow, show, defaults, print;
  UrlDecodeList(AppIni().ReadString(kPrefsSection, "TaskListTypeItems", ""), items);
  UrlDecodeList(AppIni().ReadString(kPrefsSection, "TaskListTypeKeyVals", ""), keys);
  UrlDecodeList(AppIni().ReadString(kPrefsSection, "TaskListTypeAllowMoreThanOne", ""), allow);
  UrlDecodeList(AppIni().ReadString(kPrefsSection, "TaskListTypeShowToPrinter", ""), show);
  const std::string defaults_text =
      AppIni().ReadString(kPrefsSection, "TaskListSectionDefaults", "");
  UrlDecodeList(defaults_text, defaults);
  // The user's switches are stored without keys: the one at position t belongs to type t. The
  // order of the types is thus part of the stored format.
  SplitQuoted(UserIni().ReadString(kPrefsSection, kPrintToPrinterKey, ""), "&", print);
  for (int t = 0; t < items.Count(); ++t) {
    const std::string key = Item(keys, t);
    FTaskSectionTypes.Add(items[t] + "=" + key);
    if (cbPrimaryTaskType != nullptr) cbPrimaryTaskType->AddItemValuePair(items[t], key);
    FTaskAllowMult.Add(key + "=" + Item(allow, t));
    FTaskShowToPrinter.Add(key + "=" + Item(show, t));
    // A blank or missing switch becomes "False", so each type has a value and SaveDataToIni writes
    // one for each position.
    FTaskPrintToPrinter.Add(key + "=" +
                            (rtl::Trim(Item(print, t)).empty() ? "False" : Item(print, t)));
    FTaskListSectionDefaults.Add(key + "=" +
                                 (rtl::Trim(defaults_text).empty() ? "" : Item(defaults, t)));
  }
  // Each type key is also the name of a section that lists its tasks. Only the values of that
  // section count: the first decoded part is the caption, the second the value, and a lone caption
  // serves as both. For type "A", the parts "Bills" and "TBillForm" give "A&Bills=TBillForm".
  for (int t = 0; t < FTaskSectionTypes.Count(); ++t) {
    const std::string type_key = FTaskSectionTypes.ValueFromIndex(t);
    rtl::TStringList lines;
    AppIni().ReadSectionValues(type_key, lines);
    for (int i = 0; i < lines.Count(); ++i) {
      rtl::TStringList parts;
      UrlDecodeList(lines.ValueFromIndex(i), parts);
      if (parts.Count() == 0) continue;
      FPrimaryTasks.Add(type_key + "&" + parts[0] + "=" +
                        (parts.Count() > 1 ? parts[1] : parts[0]));
    }
  }
  for (int i = 0; i < FPrimaryTasks.Count(); ++i) {
    const std::string name = FPrimaryTasks.Names(i);
    // The cut is at the first "&", so a type key must not contain one, while a caption may.
    const std::string type_key = name.substr(0, name.find('&'));
    const std::string task_key =
        TaskKey(name.substr(name.find('&') + 1), FPrimaryTasks.ValueFromIndex(i));
    rtl::TStringList stored;
    UserIni().ReadSectionValues(task_key, stored);
    for (int k = 0; k < stored.Count(); ++k) {
      // The task's section may hold other entries; only keys containing "Reports" are assignments.
      if (!Contains(stored.Names(k), "Reports")) continue;
      const std::string relative = stored.ValueFromIndex(k);
      std::string found;
      for (const std::string& folder :
           {FReportsDir, ReportPanelServices().custom_reports_folder()}) {
        // Without this test an empty folder would have the relative path looked up in the current
        // directory. The shipped folder comes first and wins when the file exists in both.
        if (folder.empty()) continue;
        const std::string full = WithSlash(Slashes(folder)) + Slashes(relative);
        std::error_code error;
        if (std::filesystem::is_regular_file(full, error)) {
          found = full;
          break;
        }
      }
      // An assignment whose file is gone is not loaded, so the next save removes its entry as
      // well.
      if (found.empty()) continue;
      // ReportCaptionOf leaves no "&" in the caption, so the first "&" of the value always
      // separates caption and path, even when the path contains another.
      FTaskReports.Add(type_key + "&" + task_key + "=" + ReportCaptionOf(found) + "&" + found);
    }
  }
  if (tvAvailableReports != nullptr) FillTreeFromPaths(tvAvailableReports, true, "\\", FAllReports);
}

void TZINReportPreferences::SaveDataToIni() {
  TCustomIniFile& ini = UserIni();
  rtl::TStringList switches;
  // Written in list order, which is the order of the types that loading relies on.
  for (int t = 0; t < FTaskPrintToPrinter.Count(); ++t)
    switches.Add(FTaskPrintToPrinter.ValueFromIndex(t));
  ini.WriteString(kPrefsSection, kPrintToPrinterKey, JoinStrings(switches, "&"));
  for (int i = 0; i < FPrimaryTasks.Count(); ++i) {
    const std::string name = FPrimaryTasks.Names(i);
    const std::string type_key = name.substr(0, name.find('&'));
    const std::string task_key =
        TaskKey(name.substr(name.find('&') + 1), FPrimaryTasks.ValueFromIndex(i));
    // The old entries are removed before the new ones are written. If three reports shrink to two,
    // "Reports3" would otherwise stay and come back at the next load.
    rtl::TStringList keys;
    ini.ReadSection(task_key, keys);
    for (int k = 0; k < keys.Count(); ++k)
      if (Contains(keys[k], "Reports")) ini.DeleteKey(task_key, keys[k]);
    int number = 0;
    // The numbers follow the order of FTaskReports, so the order set by MoveReport survives: the
    // task's first entry becomes "Reports1", the next "Reports2".
    for (int r = 0; r < FTaskReports.Count(); ++r) {
      if (FTaskReports.Names(r) != type_key + "&" + task_key) continue;
      const std::string value = FTaskReports.ValueFromIndex(r);
      const std::string full = value.substr(value.find('&') + 1);
      // Under the root "/rep", the file "/rep/standard/a.rtm" is stored as "standard/a.rtm", which
      // LoadDataFromIni joins to the root again.
      std::string relative = ReportPanelServices().is_standard_report(full)
                                 ? RelativeTo(full, FReportsDir)
                                 : RelativeTo(full, FCustomReportsDir);
      if (relative.empty()) relative = full;
      ini.WriteString(task_key, "Reports" + std::to_string(++number), relative);
    }
  }
  ini.UpdateFile();
}

void TZINReportPreferences::UpdateComboBoxTasksForType(const std::string& task_type) {
  if (cbPrimaryTask == nullptr) return;
  cbPrimaryTask->ClearAll();
  for (int i = 0; i < FPrimaryTasks.Count(); ++i) {
    const std::string name = FPrimaryTasks.Names(i);
    if (name.substr(0, name.find('&')) != task_type) continue;
    const std::string value = FPrimaryTasks.ValueFromIndex(i);
    // Only a registered secondary form can refuse its task here; a task with another kind of form,
    // or with none, stays in the list.
    const TFormClass* form_class = FindFormClass(value);
    if (form_class != nullptr && form_class->kind == TFormClassKind::kSecondaryForm &&
        !form_class->permits())
      continue;
    cbPrimaryTask->AddItemValuePair(name.substr(name.find('&') + 1), value);
  }
  if (ckbToPrinter != nullptr) {
    // The user's switch decides the tick, the application's switch whether the box is shown at
    // all.
    ckbToPrinter->setChecked(IsTrueSwitch(ValueOf(FTaskPrintToPrinter, task_type)));
    ckbToPrinter->setVisible(IsTrueItem(ValueOf(FTaskShowToPrinter, task_type)));
  }
}

void TZINReportPreferences::UpdateTreeViewReportsForTask(const std::string& task_type,
                                                         const std::string& task_caption,
                                                         const std::string& task_value) {
  // Without a task value both trees stay as they are.
  if (tvAvailableReports == nullptr || tvNewReports == nullptr || rtl::Trim(task_value).empty())
    return;
  tvNewReports->clear();
  const std::string task_key = TaskKey(task_caption, task_value);
  for (int r = 0; r < FTaskReports.Count(); ++r) {
    const std::string name = FTaskReports.Names(r);
    if (!Contains(name, task_type) || !Contains(name, task_key)) continue;
    const std::string value = FTaskReports.ValueFromIndex(r);
    const auto amp = value.find('&');
    // An entry that lacks its caption or its path is not shown.
    if (amp == std::string::npos || amp == 0 || amp + 1 == value.size()) continue;
    new QTreeWidgetItem(tvNewReports, {QString::fromStdString(value.substr(0, amp))});
  }
  int found = -1;
  // Picks the folder to open for the task. A type with a defaults section looks up the folder
  // there, by task value and then by caption. Other types search the tree for the caption or value
  // itself and then for the caption's alias. Aliases are needed because the tree shows translated
  // folder names. With no match nothing is selected anew.
  const std::string defaults_section = ValueOf(FTaskListSectionDefaults, task_type);
  if (!rtl::Trim(defaults_section).empty()) {
    std::string folder = AppIni().ReadString(defaults_section, task_value, "");
    if (rtl::Trim(folder).empty()) folder = AppIni().ReadString(defaults_section, task_caption, "");
    const std::string translated = AppIni().ReadString(DirectoryAlias(), folder, folder);
    found = FindContaining(tvAvailableReports, translated, "");
  } else {
    found = FindContaining(tvAvailableReports, task_caption, task_value);
    if (found < 0)
      found = FindContaining(tvAvailableReports,
                             AppIni().ReadString(DirectoryAlias(), task_caption, task_caption), "");
  }
  tvAvailableReports->collapseAll();
  if (QTreeWidgetItem* node = found >= 0 ? NodeAt(tvAvailableReports, found) : nullptr) {
    tvAvailableReports->setCurrentItem(node);
    node->setExpanded(true);
  }
  if (tvNewReports->topLevelItemCount() > 0)
    tvNewReports->setCurrentItem(tvNewReports->topLevelItem(0));
}

// Finds the file behind a caption by walking the catalogue; an empty result means none. The node
// serves to tell apart equal captions in different folders, and counts only when
// FUseNodeNameForMatch is set.
std::string TZINReportPreferences::FullPathNameforRpt(const std::string& rpt_name,
                                                      const QTreeWidgetItem* node) const {
  std::string node_path;
  // The test also protects the loop below: an empty name would be found at position 0 for ever.
  if (node != nullptr && !rtl::Trim(rpt_name).empty()) {
    // Removing the report's name leaves the folder text: "Reports.Bill" without "Bill" is
    // "Reports.", which equals the catalogue folder "Reports\" once its "\" is replaced by ".".
    node_path = NodePath(node, ".");
    for (auto at = node_path.find(rpt_name); at != std::string::npos; at = node_path.find(rpt_name))
      node_path.erase(at, rpt_name.size());
    node_path = rtl::Trim(node_path);
  }
  for (int i = 0; i < FAllReports.Count(); ++i) {
    const std::string full = FAllReports.ValueFromIndex(i);
    std::error_code error;
    // The catalogue dates from the last scan, so a file deleted since then is passed over.
    if (!std::filesystem::is_regular_file(full, error)) continue;
    const std::string name = FAllReports.Names(i);
    const auto cut = name.rfind('\\');
    const std::string caption = cut == std::string::npos ? name : name.substr(cut + 1);
    if (caption != rpt_name) continue;
    if (FUseNodeNameForMatch && !rtl::Trim(node_path).empty()) {
      // The catalogue's own folder text, levels joined by ".".
      std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
      std::replace(folder.begin(), folder.end(), '\\', '.');
      if (rtl::Trim(folder) != node_path && rtl::Trim(folder) != node_path + ".") continue;
    }
    return full;
  }
  return {};
}

// A value that is neither a form class nor "NOFORM" names a folder the report has to lie in. For
// "Bills" the path "/rep/standard/bills/a.rtm" passes, as "/bills" occurs in it; case is ignored.
// The hook is asked last and may overturn the result either way. Tasks without such a folder
// accept any path, so AddReport tests for an empty one itself.
bool TZINReportPreferences::IsValidReport(const std::string& task_type,
                                          const std::string& task_caption,
                                          const std::string& full_path) const {
  bool valid = true;
  const std::string value = ValueOf(FPrimaryTasks, task_type + "&" + task_caption);
  // "NOFORM" names no folder: such a task takes any report.
  if (!value.empty() && value != "NOFORM" && FindFormClass(value) == nullptr) {
    const std::string path = rtl::LowerCase(Slashes(full_path));
    valid = path.find("/" + rtl::LowerCase(rtl::Trim(value))) != std::string::npos;
  }
  if (FOnIsValidReport) FOnIsValidReport(task_type, task_caption, full_path, valid);
  return valid;
}

// A type without an entry takes a single report.
bool TZINReportPreferences::AllowsMoreThanOne(const std::string& task_type) const {
  return IsTrueItem(ValueOf(FTaskAllowMult, task_type));
}

// Refusals are silent: nothing is added when the type is limited to one report, no file is found
// or the report does not suit the task. A caption that is already assigned is held back by
// ReportInNode, not here.
void TZINReportPreferences::AddReport(const std::string& task_type, const std::string& task_caption,
                                      const std::string& task_value,
                                      const std::string& rpt_caption) {
  if (tvNewReports == nullptr) return;
  const std::string caption = rtl::Trim(rpt_caption);
  if (tvNewReports->topLevelItemCount() > 0 && !AllowsMoreThanOne(task_type)) return;
  const std::string path = FullPathNameforRpt(
      caption, tvAvailableReports != nullptr ? tvAvailableReports->currentItem() : nullptr);
  // Only a report that is filed is shown as assigned, so the list never
  // shows what will not be stored.
  if (path.empty() || !IsValidReport(task_type, task_caption, path)) return;
  new QTreeWidgetItem(tvNewReports, {QString::fromStdString(caption)});
  // Must have the form LoadDataFromIni gives its entries, since DeleteReport and SaveDataToIni
  // find it by this name.
  FTaskReports.Add(task_type + "&" + TaskKey(task_caption, task_value) + "=" + caption + "&" +
                   path);
}

void TZINReportPreferences::DeleteReport(const std::string& task_type,
                                         const std::string& task_caption,
                                         const std::string& task_value,
                                         const std::string& rpt_caption) {
  if (tvNewReports == nullptr || rtl::Trim(rpt_caption).empty()) return;
  // The selected row decides what is deleted; rpt_caption only has to be non-blank.
  QTreeWidgetItem* selected = tvNewReports->currentItem();
  if (selected == nullptr) return;
  const std::string name = task_type + "&" + TaskKey(task_caption, task_value);
  const std::string text = selected->text(0).toStdString();
  for (int r = 0; r < FTaskReports.Count(); ++r) {
    const std::string value = FTaskReports.ValueFromIndex(r);
    if (FTaskReports.Names(r) == name && value.substr(0, value.find('&')) == text) {
      // Stops after one entry, so one row removed from the tree matches one entry removed from the
      // list.
      FTaskReports.Delete(r);
      break;
    }
  }
  // Deleting the item also takes it out of the tree, which is why its text was copied before.
  delete selected;
}

// Moves top-level rows only, and only on screen; MoveReport carries the new order into
// FTaskReports.
void TZINReportPreferences::MoveNodeUp(QTreeWidget* tree) {
  QTreeWidgetItem* node = tree != nullptr ? tree->currentItem() : nullptr;
  if (node == nullptr || node->parent() != nullptr) return;
  const int row = tree->indexOfTopLevelItem(node);
  if (row <= 0) return;
  tree->insertTopLevelItem(row - 1, tree->takeTopLevelItem(row));
  tree->setCurrentItem(node);
}

// Lifts the row below over the node instead of moving the node: with A, B, C and B current, C is
// taken out and put in at row 1, giving A, C, B.
void TZINReportPreferences::MoveNodeDown(QTreeWidget* tree) {
  QTreeWidgetItem* node = tree != nullptr ? tree->currentItem() : nullptr;
  if (node == nullptr || node->parent() != nullptr) return;
  const int row = tree->indexOfTopLevelItem(node);
  if (row < 0 || row + 1 >= tree->topLevelItemCount()) return;
  tree->insertTopLevelItem(row, tree->takeTopLevelItem(row + 1));
  tree->setCurrentItem(node);
}

// Rebuilds the task's entries in the order of the rows in tvNewReports. The key has to be the one
// TaskKey gives, or the old entries are not found.
void TZINReportPreferences::MoveReport(const std::string& task_type, const std::string& task_key) {
  const std::string name = task_type + "&" + task_key;
  // Runs backwards because each deletion shifts the entries behind it.
  for (int r = FTaskReports.Count() - 1; r >= 0; --r)
    if (FTaskReports.Names(r) == name) FTaskReports.Delete(r);
  if (tvNewReports == nullptr) return;
  for (int n = 0; n < tvNewReports->topLevelItemCount(); ++n) {
    const std::string caption = tvNewReports->topLevelItem(n)->text(0).toStdString();
    for (int i = 0; i < FAllReports.Count(); ++i) {
      const std::string entry = FAllReports.Names(i);
      const auto cut = entry.rfind('\\');
      std::error_code error;
      if ((cut == std::string::npos ? entry : entry.substr(cut + 1)) != caption ||
          !std::filesystem::is_regular_file(FAllReports.ValueFromIndex(i), error))
        continue;
      FTaskReports.Add(name + "=" + caption + "&" + FAllReports.ValueFromIndex(i));
      break;
    }
  }
}

void TZINReportPreferences::ReportInNode(bool& enable_add, bool& enable_delete) {
  enable_add = false;
  enable_delete = false;
  std::string candidate;
  QTreeWidgetItem* selected =
      tvAvailableReports != nullptr ? tvAvailableReports->currentItem() : nullptr;
  // Only a node without children counts as a report; a selected folder leaves the candidate empty
  // and adding disabled.
  if (selected != nullptr && selected->childCount() == 0)
    candidate = rtl::Trim(selected->text(0).toStdString());
  const bool assigned = tvNewReports != nullptr && tvNewReports->topLevelItemCount() > 0;
  enable_add =
      !candidate.empty() && (tvNewReports == nullptr || FindExact(tvNewReports, candidate, "") < 0);
  enable_delete = tvNewReports != nullptr && tvNewReports->currentItem() != nullptr;
  // enable_delete is final here. Without both combo boxes there is no task to test against, so
  // enable_add rests on the selection alone.
  if (!enable_add || cbPrimaryTaskType == nullptr || cbPrimaryTask == nullptr) return;
  const std::string task_type = cbPrimaryTaskType->KeyValue();
  const std::string task_caption = cbPrimaryTask->currentText().toStdString();
  // A "NOFORM" task holds one report even when its type allows several.
  if (assigned && cbPrimaryTask->KeyValue() == "NOFORM") enable_add = false;
  if (assigned && !AllowsMoreThanOne(task_type)) enable_add = false;
  // Comes last because the path lookup goes to the disk for files in the catalogue.
  if (enable_add &&
      !IsValidReport(task_type, task_caption, FullPathNameforRpt(candidate, selected)))
    enable_add = false;
}

void TZINReportPreferences::CheckTasksForPermits() {
  if (cbPrimaryTask == nullptr) return;
  bool removed = false;
  // Runs backwards so that a removal does not shift the rows still to be tested. Item and key
  // value must go together, as they belong to each other by position.
  for (int i = cbPrimaryTask->count() - 1; i >= 0; --i) {
    const std::string value =
        i < cbPrimaryTask->KeyValues().Count() ? cbPrimaryTask->KeyValues()[i] : "";
    const TFormClass* form_class = FindFormClass(value);
    if (form_class == nullptr || form_class->kind != TFormClassKind::kSecondaryForm ||
        form_class->permits())
      continue;
    cbPrimaryTask->removeItem(i);
    cbPrimaryTask->KeyValues().Delete(i);
    removed = true;
  }
  if (removed && cbPrimaryTask->count() > 0) cbPrimaryTask->setCurrentIndex(0);
}

// Changes the list only, and ignores an unknown type; SaveDataToIni stores the switch.
void TZINReportPreferences::UpdateToPrinter(const std::string& task_type, bool value) {
  const int index = FTaskPrintToPrinter.IndexOfName(task_type);
  if (index >= 0) FTaskPrintToPrinter.SetValueFromIndex(index, value ? "TRUE" : "FALSE");
}

// Reads the stored options and not the lists, so a switch changed in the panel counts only once it
// is saved. The type's position among the keys selects the switch: with keys "A" and "B" and
// switches "FALSE&TRUE", "B" has position 1 and gives true. An unknown type or a missing switch
// gives false.
bool TZINReportPreferences::PrintToPrinter(const std::string& task_type) {
  const std::string keys_text = AppIni().ReadString(kPrefsSection, "TaskListTypeKeyVals", "");
  const std::string switches_text = UserIni().ReadString(kPrefsSection, kPrintToPrinterKey, "");
  if (rtl::Trim(keys_text).empty() || rtl::Trim(switches_text).empty()) return false;
  rtl::TStringList keys, switches;
  UrlDecodeList(keys_text, keys);
  SplitQuoted(switches_text, "&", switches);
  const int index = keys.IndexOf(task_type);
  return index >= 0 && index < switches.Count() && IsTrueSwitch(switches[index]);
}

}  // namespace zin
