// Which report templates a user offers where: the catalogue of templates,
// the kinds of places (task types) and the places (tasks) from the
// application options, and the user's assignments in the user options
// (a section per task key with keys "Reports1", "Reports2" ... holding a
// template path relative to the reports root or the custom reports folder).
//
// Lists are "name=value" lines as the rest of the options code keeps them:
// catalogue <folder>\<caption>=<full path>; assignments
// <type key>&<task key>=<caption>&<full path>. The model works on the
// frame's controls, which it does not own. UI thread only.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>

#include "rtl/StringList.h"

namespace zin {

class TTestZINComboBox;
class TTestZinCheckBoxv3;

class TZINReportPreferences {
 public:
  using TCanLoadReportEvent = std::function<void(std::string& report_caption, bool& can_load)>;
  using TIsValidReportEvent =
      std::function<void(const std::string& task_type, const std::string& task_caption,
                         const std::string& report_name, bool& is_valid)>;

  TZINReportPreferences();

  void LoadReportsFromDirectory();
  void LoadDataFromIni();
  void SaveDataToIni();
  void UpdateComboBoxTasksForType(const std::string& task_type);
  void UpdateTreeViewReportsForTask(const std::string& task_type, const std::string& task_caption,
                                    const std::string& task_value);
  void AddReport(const std::string& task_type, const std::string& task_caption,
                 const std::string& task_value, const std::string& rpt_caption);
  void DeleteReport(const std::string& task_type, const std::string& task_caption,
                    const std::string& task_value, const std::string& rpt_caption);
  static void MoveNodeUp(QTreeWidget* tree);
  static void MoveNodeDown(QTreeWidget* tree);
  void MoveReport(const std::string& task_type, const std::string& task_key);
  std::string FullPathNameforRpt(const std::string& rpt_name, const QTreeWidgetItem* node) const;
  virtual void ReportInNode(bool& enable_add, bool& enable_delete);
  // Drops from the task combo every task whose form the user may not open;
  // when one went, the first task is selected.
  void CheckTasksForPermits();
  void UpdateToPrinter(const std::string& task_type, bool value);
  // The user's "print directly to printer" switch of a task type.
  static bool PrintToPrinter(const std::string& task_type);
  // The section and key under which a task's reports are filed.
  static std::string TaskKey(const std::string& task_caption, const std::string& task_value);

  virtual ~TZINReportPreferences() = default;

  const rtl::TStringList& AllReports() const { return FAllReports; }
  const rtl::TStringList& TaskReports() const { return FTaskReports; }
  const rtl::TStringList& PrimaryTasks() const { return FPrimaryTasks; }
  const rtl::TStringList& TaskSectionTypes() const { return FTaskSectionTypes; }

  std::string DirectoryAlias() const {
    return FDirectoryAlias.empty() ? "DirectoryAlias" : FDirectoryAlias;
  }
  void SetDirectoryAlias(const std::string& value) { FDirectoryAlias = value; }
  std::string SortOrderSection() const {
    return FSortOrderSection.empty() ? "ReportSortOrder" : FSortOrderSection;
  }
  void SetSortOrderSection(const std::string& value) { FSortOrderSection = value; }
  bool UseNodeNameForMatch() const { return FUseNodeNameForMatch; }
  void SetUseNodeNameForMatch(bool value) { FUseNodeNameForMatch = value; }
  static bool ShowUserGroup();
  void SetOnCanLoadReport(TCanLoadReportEvent handler) { FOnCanLoadReport = std::move(handler); }
  void SetOnIsValidReport(TIsValidReportEvent handler) { FOnIsValidReport = std::move(handler); }

  QTreeWidget* tvAvailableReports = nullptr;
  QTreeWidget* tvNewReports = nullptr;
  TTestZINComboBox* cbPrimaryTask = nullptr;
  TTestZINComboBox* cbPrimaryTaskType = nullptr;
  TTestZinCheckBoxv3* ckbToPrinter = nullptr;

 private:
  void ScanFolder(const std::string& folder, const std::string& prefix, bool standard);
  std::string TranslateFolder(const std::string& relative) const;
  bool IsValidReport(const std::string& task_type, const std::string& task_caption,
                     const std::string& full_path) const;
  bool AllowsMoreThanOne(const std::string& task_type) const;

  rtl::TStringList FAllReports;
  rtl::TStringList FTaskSectionTypes;
  rtl::TStringList FTaskAllowMult;
  rtl::TStringList FTaskShowToPrinter;
  rtl::TStringList FTaskPrintToPrinter;
  rtl::TStringList FTaskListSectionDefaults;
  rtl::TStringList FPrimaryTasks;
  rtl::TStringList FTaskReports;
  std::string FReportsDir;
  std::string FCustomReportsDir;
  std::string FDirectoryAlias;
  std::string FSortOrderSection;
  bool FUseNodeNameForMatch = false;
  TCanLoadReportEvent FOnCanLoadReport;
  TIsValidReportEvent FOnIsValidReport;
};

}  // namespace zin
