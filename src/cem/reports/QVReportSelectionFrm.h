// The report selection dialog: every template as a tree of folders and
// captions (standard reports first, then the "Custom" branch), a find by
// part of a caption with a short history, and, for users with the right to
// edit reports, cloning a report into the custom folder, renaming or
// deleting a custom report and opening a template in the designer.
//
// The lists behind the tree hold report entries ("<shown folder>\<caption>=
// <file>", ZinRptReportUnit.h). Start-up scans the standard folder (below the
// reports root) and the custom folder for "*.rtm" templates.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/StringList.h"

class QTreeWidgetItem;

namespace Ui {
class QVReportSelectionForm;
}  // namespace Ui

namespace cem::reports {

class TQVReportSelectionForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVReportSelectionForm(QWidget* parent = nullptr);
  ~TQVReportSelectionForm() override;

  // The node path to open at start-up and on "Default View".
  void SetDefaultExpandedNodeName(const std::string& name);
  void SetExpandDefault(bool value) { FExpandDefault = value; }
  // The folders to scan; start-up takes the reports root's "standard" folder
  // and the custom reports folder for those not set.
  void SetStandardReportsDirectory(const std::string& folder) { FStandardDir = folder; }
  void SetCustomReportsDirectory(const std::string& folder) { FCustomDir = folder; }
  const std::string& StandardReportsDirectory() const { return FStandardDir; }
  const std::string& CustomReportsDirectory() const { return FCustomDir; }

  // The selected entry's name (folder path, "\", caption) and its template.
  const std::string& FullName() const { return FFullName; }
  const std::string& ReportName() const { return FReportName; }
  const rtl::TStringList& AllReports() const { return FAllReports; }
  const rtl::TStringList& CustomReports() const { return FCustomReports; }

  // Selects the node of an entry name; false when the tree has none.
  bool SelectReport(const std::string& full_name);
  // The find history, newest first.
  rtl::TStringList FindHistory() const;

  // The operations behind the buttons, for the buttons and the tests.
  void FindReport();
  void CloneReport();
  void DeleteReport();
  // Gives the selected custom report a new caption; false when refused or
  // the template could not be rewritten.
  bool RenameReport(const std::string& caption);
  void EditReport();
  void ExpandDefaultNode();

 protected:
  void FormStartupActionExecute() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadReportLists();
  void ScanFolder(const std::string& folder, bool standard, rtl::TStringList& list);
  bool ShowTheReport(const std::string& file_name, const std::string& caption) const;
  void FillTree();
  QTreeWidgetItem* AddNodes(const std::string& full_name);
  QTreeWidgetItem* FindNode(const std::string& full_name) const;
  std::string NodePath(const QTreeWidgetItem* item) const;
  bool IsReportNode(const QTreeWidgetItem* item) const;
  void SelectionChanged();
  void UpdateButtons();
  void LoadFindHistory();
  void SaveFindHistory(const std::string& text);
  std::string UniqueCaption(const std::string& folder, const std::string& caption) const;
  void AddEntry(const std::string& name, const std::string& file);
  bool CopyReportFile(std::string& new_file);
  bool WriteReportCaption(const std::string& file_name, const std::string& caption);
  bool DeleteReportFile();
  void ItemEdited(QTreeWidgetItem* item);

  std::unique_ptr<Ui::QVReportSelectionForm> FUi;
  rtl::TStringList FStandardReports;
  rtl::TStringList FCustomReports;
  rtl::TStringList FAllReports;
  rtl::TStringList FReports;  // the runner's filter lines for Edit: none
  std::string FStandardDir;
  std::string FCustomDir;
  std::string FFullName;
  std::string FReportName;
  std::string FDefaultExpandedNodeName;
  std::string FOriginalDefaultExpandedNodeName;
  std::string FFolderPrefix;
  bool FExpandDefault = false;
  bool FCaptionInEdit = false;
  bool FFinding = false;
  bool FLoadingStandardReports = false;
  int FFindPosition = -1;
  std::string FEditOldText;
};

// Shows the dialog with `default_node` open (when `expand`); true and the
// chosen template in `file_name` when the user pressed OK.
bool ShowReportSelection(const std::string& default_node, bool expand, std::string& file_name);

}  // namespace cem::reports
