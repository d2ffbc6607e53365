/*
 * Lets a person pick, find, clone, rename, edit or delete report templates shown as a tree.
 * Scanning two folders gives lists of "folder path and caption=file" entries; the tree is built
 * from the entry names, and a node's path leads back to its file. Selecting a node sets FFullName
 * and FReportName, which the commands work on, so lists, tree and these two fields must change
 * together. FFinding and FCaptionInEdit keep the form's own changes from being taken for a
 * person's.
 */
#include "cem/reports/QVReportSelectionFrm.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/ReportMessages.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/SysUtils.h"
#include "ui_QVReportSelectionFrm.h"

namespace cem::reports {

namespace {

constexpr const char* kFind = "&Find";
constexpr const char* kFindNext = "&Find Next";
constexpr const char* kHistorySection = "TQVReportSelectionForm";
constexpr int kHistorySize = 5;
const std::string kDelimiter(1, kReportDelimiter);

void ExpandWithChildren(QTreeWidgetItem* item) {
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) ExpandWithChildren(item->child(i));
}

// Empty parts are dropped, so doubled or trailing delimiters make no blank tree nodes. With "\" as
// the delimiter, "Custom\Sales\\Totals" gives "Custom", "Sales" and "Totals".
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(kReportDelimiter, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsTemplateFile(const std::filesystem::path& path) {
  return rtl::LowerCase(path.extension().string()) == ".rtm";
}

// A new template's file in `folder`: the source's name upper-cased and a
// number, ".rtm", unlike every file there in any letter case, so that the
// clone is never taken for its source (report messages are kept by file name).
std::string NewTemplateName(const std::string& folder, const std::string& source) {
  namespace fs = std::filesystem;
  // Names are collected in upper case. For source "sales.rtm" beside an existing "sales1.rtm", the
  // try "SALES1.rtm" matches "SALES1.RTM" in the list and the result is "SALES2.rtm".
  std::vector<std::string> taken;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
       it.increment(error))
    taken.push_back(rtl::UpperCase(it->path().filename().string()));
  const std::string stem = rtl::UpperCase(fs::path(source).stem().string());
  for (int n = 1;; ++n) {
    const std::string name = stem + std::to_string(n) + ".rtm";
    if (std::find(taken.begin(), taken.end(), rtl::UpperCase(name)) == taken.end())
      return rtl::IncludeTrailingPathDelimiter(folder) + name;
  }
}

// The store that keeps the report messages; null while no database is open.
TStorage* MessagesStore() {
  // Callers treat null as "no messages to look after", so templates can be managed without a
  // database.
  TStorage* store = CemStorage();
  return store != nullptr && store->Active() ? store : nullptr;
}

// The name report messages know a template by: below the reports root for a
// standard report, else the template's own path.
std::string MessagesName(std::string name) {
  // With root "/r/", "/r/standard/a.rtm" becomes "standard/a.rtm". The letter case of the root
  // does not matter, and the rest keeps the case it was given.
  if (IsStandardReport(name, true))
    name = rtl::StringReplace(name, rtl::LowerCase(ReportsRootFolder()), "",
                              rtl::rfReplaceAll | rtl::rfIgnoreCase);
  return name;
}

std::string UserIniValue(const std::string& key) {
  const auto service = zin::UserINIOptionsService();
  return service ? service->GetINI().ReadString(kHistorySection, key, "") : std::string();
}

}  // namespace

TQVReportSelectionForm::TQVReportSelectionForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::QVReportSelectionForm>()) {
  FUi->setupUi(this);
  // This dialog neither makes new templates nor has help of its own.
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{FUi->btnNew, FUi->bvlNew, FUi->btnHelp, FUi->bvlHelp})
    hidden->hide();
  FormCreate();
  LoadFindHistory();
  // Ties a button to an action: the click triggers the action, and the action's enabled state is
  // copied to the button. UpdateButtons therefore only has to set the actions. After each command
  // the focus returns to the tree and the buttons are worked out again.
  const auto bind = [this](QPushButton* button, QAction* action,
                           void (TQVReportSelectionForm::*run)()) {
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
    connect(action, &QAction::triggered, this, zin::GuardedSlot([this, run] {
              (this->*run)();
              FUi->tvReports->setFocus();
              UpdateButtons();
            }));
  };
  bind(FUi->btnClone, FUi->actClone, &TQVReportSelectionForm::CloneReport);
  bind(FUi->btnEdit, FUi->actEdit, &TQVReportSelectionForm::EditReport);
  bind(FUi->btnDelete, FUi->actDelete, &TQVReportSelectionForm::DeleteReport);
  // Rename is connected separately because it only opens the in-place editor; the setFocus at the
  // end of bind would take the focus away from it.
  connect(FUi->btnRename, &QPushButton::clicked, FUi->actRename, &QAction::trigger);
  connect(FUi->actRename, &QAction::changed, FUi->btnRename,
          [this] { FUi->btnRename->setEnabled(FUi->actRename->isEnabled()); });
  connect(FUi->actRename, &QAction::triggered, this, [this] {
    QTreeWidgetItem* item = FUi->tvReports->currentItem();
    // Only a custom report's caption can be edited; a folder or a standard report is not in this
    // list.
    if (item == nullptr || FCustomReports.IndexOfName(FFullName) < 0) return;
    // Kept so that ItemEdited can put the old caption back before the rename runs.
    FEditOldText = item->text(0).toStdString();
    {
      // Changing an item's flags raises itemChanged just as typing does, so signals are held back.
      const QSignalBlocker block(FUi->tvReports);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    FCaptionInEdit = true;
    FUi->tvReports->editItem(item);
  });
  connect(FUi->tvReports, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    zin::GuardedSlot([this, item] { ItemEdited(item); })();
  });
  // An edit left with Escape or without a change ends here, as no item changed.
  connect(FUi->tvReports->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    // After a changed caption ItemEdited has already cleared the flag, so only an abandoned edit
    // gets past this line.
    if (!FCaptionInEdit) return;
    FCaptionInEdit = false;
    if (QTreeWidgetItem* item = FUi->tvReports->currentItem()) {
      const QSignalBlocker block(FUi->tvReports);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    UpdateButtons();
  });
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrOk); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
  connect(FUi->tvReports, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(FUi->tvReports, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Going through the button means a double click does nothing while OK is disabled, since
    // click() ignores a disabled button.
    if (item->childCount() == 0) FUi->btnOK->click();
  });
  connect(FUi->btnFind, &QPushButton::clicked, this, zin::GuardedSlot([this] { FindReport(); }));
  connect(FUi->cbFindReport, &QComboBox::editTextChanged, this, [this] {
    // Text set by the form itself during a search must not restart that search.
    if (FFinding) return;
    FFindPosition = -1;
    FUi->btnFind->setText(kFind);
  });
  connect(FUi->btnExpand, &QPushButton::clicked, this, [this] {
    FUi->tvReports->expandAll();
    if (QTreeWidgetItem* item = FUi->tvReports->currentItem())
      FUi->tvReports->scrollToItem(item, QAbstractItemView::PositionAtTop);
  });
  connect(FUi->btnCollapseAll, &QPushButton::clicked, FUi->tvReports, &QTreeWidget::collapseAll);
  connect(FUi->btnExpandDefault, &QPushButton::clicked, this, [this] {
    // AddEntry moves the default node to a new clone's folder; this goes back to the one the
    // caller asked for.
    FDefaultExpandedNodeName = FOriginalDefaultExpandedNodeName;
    FUi->tvReports->collapseAll();
    ExpandDefaultNode();
  });
  // Needed for the Delete key, which eventFilter picks up before the tree does.
  FUi->tvReports->installEventFilter(this);
  UpdateButtons();
}

TQVReportSelectionForm::~TQVReportSelectionForm() = default;

void TQVReportSelectionForm::SetDefaultExpandedNodeName(const std::string& name) {
  FDefaultExpandedNodeName = name;
  FOriginalDefaultExpandedNodeName = name;
}

void TQVReportSelectionForm::FormStartupActionExecute() {
  zin::TQVSecondaryForm::FormStartupActionExecute();
  // Folders that were already set are kept; only empty ones get the usual places.
  if (FStandardDir.empty()) FStandardDir = ReportsRootFolder() + "standard/";
  if (FCustomDir.empty()) FCustomDir = CustomReportsFolder();
  zin::HourglassCursor hourglass;
  setUpdatesEnabled(false);
  FUi->tvReports->setCurrentItem(nullptr);
  // The lists must be complete before the tree is filled, and the tree before a default node can
  // be looked for.
  LoadReportLists();
  FillTree();
  // Tree paths are built from translated folder names, so the wanted names need the same
  // translation to match them.
  FDefaultExpandedNodeName = TranslateDirectoryAlias(FDefaultExpandedNodeName);
  FOriginalDefaultExpandedNodeName = TranslateDirectoryAlias(FOriginalDefaultExpandedNodeName);
  ExpandDefaultNode();
  setUpdatesEnabled(true);
}

void TQVReportSelectionForm::LoadReportLists() {
  // While this is set, ShowTheReport applies the program suffix rule; without it every report
  // passes.
  FLoadingStandardReports = true;
  ScanFolder(FStandardDir, true, FStandardReports);
  // Alphabetical order is the fallback when the section gives no order.
  if (!FilterReportsByIniSection(FStandardReports, "ReportSortOrder")) FStandardReports.Sort();
  OrderReportsByTag(FStandardReports);
  FLoadingStandardReports = false;
  ScanFolder(FCustomDir, false, FCustomReports);
  FCustomReports.Sort();
  FAllReports.Clear();
  // Standard entries go in first, and this order is also the order of the tree and of Find.
  FAllReports.AddStrings(FStandardReports);
  FAllReports.AddStrings(FCustomReports);
}

void TQVReportSelectionForm::ScanFolder(const std::string& folder, bool standard,
                                        rtl::TStringList& list) {
  namespace fs = std::filesystem;
  list.Clear();
  std::error_code error;
  // A folder that does not exist yet is created. The error code overloads keep a folder that
  // cannot be read from throwing; its list just stays empty.
  fs::create_directories(folder, error);
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error) && IsTemplateFile(it->path())) files.push_back(it->path());
  // Directory iteration has no fixed order, so sorting makes the result the same on each run.
  std::sort(files.begin(), files.end());
  const fs::path base(folder);
  for (const fs::path& file : files) {
    // The folder relative to the scanned one becomes the tree path: "/r/standard/sales/a.rtm"
    // scanned from "/r/standard/" gives "sales", and a custom file in "sales" gets "Custom" in
    // front. A standard template directly in the folder has no path and goes under "Reports".
    std::string path = file.parent_path().lexically_relative(base).generic_string();
    if (path == ".") path.clear();
    path = rtl::StringReplace(path, "/", kDelimiter, rtl::rfReplaceAll);
    if (!standard) path = "Custom" + kDelimiter + path;
    if (standard && path.empty()) path = "Reports";
    FFolderPrefix = TranslateDirectoryAlias(path) + kDelimiter;
    const std::string file_name = file.string();
    const std::string caption = rtl::TrimLeft(ReadReportCaption(file_name, false));
    if (standard && !ShowTheReport(file_name, caption)) continue;
    // When the custom folder lies inside the standard one, the recursive scan meets its files too;
    // they are skipped here because they are listed as custom reports.
    if (standard && file_name.find(FCustomDir) != std::string::npos) continue;
    // The caption is the last part of the entry's name and the file its value, so the same name
    // finds both the node and the template.
    list.Add(FFolderPrefix + caption + "=" + file_name);
  }
}

bool TQVReportSelectionForm::ShowTheReport(const std::string& file_name,
                                           const std::string& caption) const {
  if (!FLoadingStandardReports) return true;
  const std::size_t amp = caption.find('&');
  if (amp == std::string::npos) return true;
  if (file_name.find(FCustomDir) != std::string::npos) return false;
  // The text after "&" names the program a report is for. "Totals &ABC" is listed only when the
  // program name in upper case is "ABC"; a lower-case suffix never matches, and a bare "&" hides
  // nothing.
  const std::string suffix = rtl::Trim(caption.substr(amp + 1));
  return suffix.empty() || suffix == rtl::UpperCase(ReportProgramName());
}

void TQVReportSelectionForm::FillTree() {
  FUi->tvReports->clear();
  for (int i = 0; i < FAllReports.Count(); ++i) AddNodes(FAllReports.Names(i));
}

// Walks down the path and reuses a child with the same text, so "Sales\A" and "Sales\B" share one
// "Sales" node. Returns the last node, or null for a path without parts. Entries with the same
// full name end up on one node.
QTreeWidgetItem* TQVReportSelectionForm::AddNodes(const std::string& full_name) {
  QTreeWidget& tree = *FUi->tvReports;
  QTreeWidgetItem* parent = nullptr;
  for (const std::string& part : SplitPath(full_name)) {
    const QString text = QString::fromStdString(part);
    QTreeWidgetItem* found = nullptr;
    const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count && found == nullptr; ++i) {
      QTreeWidgetItem* child = parent != nullptr ? parent->child(i) : tree.topLevelItem(i);
      if (child->text(0) == text) found = child;
    }
    if (found == nullptr) {
      found = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
      found->setText(0, text);
    }
    parent = found;
  }
  return parent;
}

QTreeWidgetItem* TQVReportSelectionForm::FindNode(const std::string& full_name) const {
  // Paths are compared exactly, letter case included.
  for (QTreeWidgetItemIterator it(FUi->tvReports); *it != nullptr; ++it)
    if (NodePath(*it) == full_name) return *it;
  return nullptr;
}

std::string TQVReportSelectionForm::NodePath(const QTreeWidgetItem* item) const {
  std::string path;
  // Climbs from the item to the root, putting each parent's text in front; the result has the form
  // of an entry name.
  for (; item != nullptr; item = item->parent())
    path = item->text(0).toStdString() + (path.empty() ? "" : kDelimiter + path);
  return path;
}

bool TQVReportSelectionForm::IsReportNode(const QTreeWidgetItem* item) const {
  // Having no children is not enough: the path must also be an entry, because the commands look
  // the file up by it.
  return item != nullptr && item->childCount() == 0 && FAllReports.IndexOfName(NodePath(item)) >= 0;
}

bool TQVReportSelectionForm::SelectReport(const std::string& full_name) {
  QTreeWidgetItem* item = FindNode(full_name);
  if (item != nullptr) FUi->tvReports->setCurrentItem(item);
  return item != nullptr;
}

void TQVReportSelectionForm::SelectionChanged() {
  const QTreeWidgetItem* item = FUi->tvReports->currentItem();
  FFullName = item != nullptr ? NodePath(item) : std::string();
  // A folder's path is no entry name, so no template is found for it; CloneReport and EditReport
  // check for that.
  FReportName = FAllReports.Values(FFullName);
  UpdateButtons();
  // When Find moves the selection, its text and position must survive for the next search. Any
  // other move starts the search afresh.
  if (FFinding) return;
  FFindPosition = -1;
  FUi->cbFindReport->setEditText({});
  FUi->btnFind->setText(kFind);
}

void TQVReportSelectionForm::UpdateButtons() {
  // Everything starts disabled and is then opened up, so no state is left over from the previous
  // selection.
  for (QAction* action : {FUi->actClone, FUi->actEdit, FUi->actDelete, FUi->actRename})
    action->setEnabled(false);
  FUi->btnOK->setEnabled(false);
  FUi->btnOK->setDefault(false);
  // Without a report selected, Enter cancels; once one is selected, OK becomes the default button.
  FUi->btnCancel->setDefault(true);
  FUi->lblCurrentSelection->setText("(none)");
  const QTreeWidgetItem* item = FUi->tvReports->currentItem();
  if (IsReportNode(item)) {
    FUi->btnOK->setEnabled(true);
    FUi->btnCancel->setDefault(false);
    FUi->btnOK->setDefault(true);
    FUi->lblCurrentSelection->setText(item->text(0));
    const bool custom = FStandardReports.IndexOfName(FFullName) < 0;
    for (QAction* action : {FUi->actEdit, FUi->actDelete, FUi->actRename})
      action->setEnabled(custom);
  }
  // Clone is enabled without looking at the selection, since CloneReport returns at once when no
  // report is selected.
  FUi->actClone->setEnabled(true);
  // Comes last so that a missing right overrides whatever was enabled above.
  if (!zin::CanEditReports())
    for (QAction* action :
         {FUi->actClone, FUi->actEdit, FUi->actDelete, FUi->actRename, FUi->actNew})
      action->setEnabled(false);
}

void TQVReportSelectionForm::ExpandDefaultNode() {
  QTreeWidget& tree = *FUi->tvReports;
  if (tree.topLevelItemCount() == 0) return;
  // The first node is the selection that stays when expanding is off or nothing matches.
  tree.setCurrentItem(tree.topLevelItem(0));
  if (!FExpandDefault) return;
  const std::string wanted = rtl::UpperCase(FDefaultExpandedNodeName);
  for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
    // A match on the beginning of the path, in any letter case: "sales" finds "Sales" but would
    // also stop at an earlier "Sales Tax". An empty name matches the first node.
    if (rtl::UpperCase(NodePath(*it)).rfind(wanted, 0) != 0) continue;
    tree.setUpdatesEnabled(false);
    tree.collapseAll();
    // An item is visible only when all its parents are open, so the way up is expanded as well as
    // everything below.
    for (QTreeWidgetItem* up = *it; up != nullptr; up = up->parent()) up->setExpanded(true);
    ExpandWithChildren(*it);
    tree.setCurrentItem(*it);
    tree.setUpdatesEnabled(true);
    return;
  }
}

void TQVReportSelectionForm::LoadFindHistory() {
  FUi->cbFindReport->clear();
  for (int n = 1; n <= kHistorySize; ++n) {
    const std::string value = UserIniValue("MRU" + std::to_string(n));
    // Blank entries are skipped, so gaps in the numbered keys close up in the list.
    if (!rtl::Trim(value).empty()) FUi->cbFindReport->addItem(QString::fromStdString(value));
  }
  FUi->cbFindReport->setEditText({});
}

rtl::TStringList TQVReportSelectionForm::FindHistory() const {
  rtl::TStringList history;
  for (int i = 0; i < FUi->cbFindReport->count(); ++i)
    history.Add(FUi->cbFindReport->itemText(i).toStdString());
  return history;
}

void TQVReportSelectionForm::SaveFindHistory(const std::string& text) {
  QComboBox& combo = *FUi->cbFindReport;
  // A text already in the list keeps its place, and nothing is written.
  if (combo.findText(QString::fromStdString(text), Qt::MatchExactly) >= 0) return;
  // The combo changes below raise editTextChanged, which would otherwise reset the search in
  // progress.
  FFinding = true;
  // With five entries, the oldest at index 4 makes room for the new one at index 0.
  if (combo.count() >= kHistorySize) combo.removeItem(kHistorySize - 1);
  combo.insertItem(0, QString::fromStdString(text));
  combo.setEditText(QString::fromStdString(text));
  FFinding = false;
  const auto service = zin::UserINIOptionsService();
  if (!service) return;
  zin::TCustomIniFile& ini = service->GetINI();
  // All five keys are removed before writing, so a shorter list leaves no old values behind.
  for (int n = 1; n <= kHistorySize; ++n) ini.DeleteKey(kHistorySection, "MRU" + std::to_string(n));
  for (int i = 0; i < combo.count(); ++i)
    ini.WriteString(kHistorySection, "MRU" + std::to_string(i + 1),
                    combo.itemText(i).toStdString());
  ini.UpdateFile();
}

void TQVReportSelectionForm::FindReport() {
  const std::string typed = FUi->cbFindReport->currentText().toStdString();
  if (!rtl::Trim(typed).empty() && FUi->btnFind->text() == kFind) SaveFindHistory(typed);
  const std::string wanted = rtl::UpperCase(rtl::Trim(typed));
  if (wanted.empty()) return;
  // The search goes on after the last hit: -1 starts at entry 0, and a hit at entry 3 makes the
  // next press start at 4. It does not wrap round; without a further hit the selection and the
  // position stay as they are.
  for (int i = FFindPosition + 1; i < FAllReports.Count(); ++i) {
    const std::string file = FAllReports.ValueFromIndex(i);
    if (!rtl::FileExists(file)) continue;
    // The caption is read from the file on each search, not taken from the tree, and is matched
    // anywhere in the text without regard to letter case.
    if (rtl::UpperCase(rtl::Trim(ReadReportCaption(file, true))).find(wanted) == std::string::npos)
      continue;
    FFinding = true;
    SelectReport(FAllReports.Names(i));
    FFinding = false;
    FFindPosition = i;
    FUi->btnFind->setText(kFindNext);
    FUi->tvReports->setFocus();
    return;
  }
}

std::string TQVReportSelectionForm::UniqueCaption(const std::string& folder,
                                                  const std::string& caption) const {
  // For "Totals" the tries are "Copy of Totals", "Copy (2) of Totals", "Copy (3) of Totals" and so
  // on, until the folder has no custom report of that name.
  std::string candidate = "Copy of " + caption;
  for (int n = 2; FCustomReports.IndexOfName(folder + kDelimiter + candidate) >= 0; ++n)
    candidate = "Copy (" + std::to_string(n) + ") of " + caption;
  return candidate;
}

void TQVReportSelectionForm::AddEntry(const std::string& name, const std::string& file) {
  for (rtl::TStringList* list : {&FCustomReports, &FAllReports})
    if (list->IndexOfName(name) < 0) list->Add(name + "=" + file);
  AddNodes(name);
  // ExpandDefaultNode is borrowed to open the clone's folder, with FExpandDefault switched on for
  // the call and then put back.
  FDefaultExpandedNodeName = ReportEntryFolder(name);
  FFullName = name;
  FUi->tvReports->collapseAll();
  const bool expand = FExpandDefault;
  FExpandDefault = true;
  ExpandDefaultNode();
  FExpandDefault = expand;
  // Comes after the expansion, which moves the selection to the folder and with it FFullName and
  // FReportName.
  SelectReport(name);
  FReportName = file;
}

void TQVReportSelectionForm::CloneReport() {
  if (FFullName.empty() || FReportName.empty()) return;
  // A custom report is cloned beside its source; a standard one, handled further down, is copied
  // into the custom folder.
  if (rtl::UpperCase(FFullName).find("CUSTOM" + kDelimiter) != std::string::npos) {
    const std::string folder = ReportEntryFolder(FFullName);
    const std::string source = FReportName;
    const std::string new_file = NewTemplateName(rtl::ExtractFilePath(source), source);
    std::string caption = rtl::Trim(ReadReportCaption(source, false));
    // Strips an earlier copy mark so that marks do not pile up: "Copy of Totals" and "Copy (2) of
    // Totals" both become "Totals" before a new number is found. In the second, ") OF" is at index
    // 7, and the text from index 11 is kept.
    if (rtl::UpperCase(caption.substr(0, 7)) == "COPY OF") caption = rtl::Trim(caption.substr(7));
    const std::size_t of = rtl::UpperCase(caption).find(") OF");
    if (of != std::string::npos) caption = rtl::Trim(caption.substr(of + 4));
    caption = UniqueCaption(folder, caption);
    std::error_code error;
    if (!std::filesystem::copy_file(source, new_file, error) ||
        !WriteReportCaption(new_file, caption)) {
      // A half-made clone is removed, and the lists and the tree have not been touched yet.
      std::filesystem::remove(new_file, error);
      return;
    }
    AddEntry(folder + kDelimiter + caption, new_file);
    return;
  }
  const std::string name = "Custom" + kDelimiter + FFullName;
  std::string new_file;
  if (!CopyReportFile(new_file)) return;
  const std::string folder = ReportEntryFolder(name);
  // The part of the name after the folder and its delimiter is the source's caption.
  const std::string caption = UniqueCaption(folder, name.substr(folder.size() + 1));
  if (!WriteReportCaption(new_file, caption)) {
    std::error_code error;
    std::filesystem::remove(new_file, error);
    return;
  }
  AddEntry(folder + kDelimiter + caption, new_file);
}

bool TQVReportSelectionForm::CopyReportFile(std::string& new_file) {
  namespace fs = std::filesystem;
  const fs::path relative =
      fs::path(FReportName).parent_path().lexically_relative(fs::path(FStandardDir));
  fs::path target = fs::path(FCustomDir);
  // Keeps the subfolder: "sales" below the standard folder goes to "sales" below the custom one. A
  // source outside the standard folder has a relative path that is empty or starts with "..", and
  // is copied to the top of the custom folder instead.
  if (!relative.empty() && relative != "." && *relative.begin() != "..") target /= relative;
  fs::create_directories(target);  // raises the system's error when it cannot
  new_file = NewTemplateName(target.string(), FReportName);
  std::error_code error;
  if (!fs::copy_file(FReportName, new_file, error)) return false;
  // The clone takes its own copy of the source's messages.
  const std::string name = MessagesName(rtl::LowerCase(FReportName));
  try {
    // Without an open database or a message row for the source, the file copy alone counts as
    // success.
    if (TStorage* store = MessagesStore(); store != nullptr && new_file != name)
      if (const TCustomSyRptMsgReport* row = ReportMessages::FindByReportName(*store, name))
        ReportMessages::CloneReport(*store, *row, new_file);
  } catch (...) {
    fs::remove(new_file, error);  // no clone without its messages
    throw;
  }
  return true;
}

bool TQVReportSelectionForm::WriteReportCaption(const std::string& file_name,
                                                const std::string& caption) {
  zin::HourglassCursor hourglass;
  rtl::TStringList lines;
  lines.LoadFromFile(file_name);
  std::string text;
  bool first = true;
  for (int i = 0; i < lines.Count(); ++i) {
    // Lines holding the old caption are left out, so the file ends up with a single one.
    if (lines[i].find("ArchiveFileName") != std::string::npos) continue;
    text += lines[i] + "\n";
    // The caption goes right after the first line kept. A quote is doubled to stay inside the
    // quoted text: Year's End is written as 'Year''s End'.
    if (first)
      text += "  ArchiveFileName = '" + rtl::StringReplace(caption, "'", "''", rtl::rfReplaceAll) +
              "'\n";
    first = false;
  }
  // Written beside the template and put in its place at once, so a failed
  // write leaves the template as it was.
  QSaveFile out(QString::fromStdString(file_name));
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(text.data(), static_cast<qint64>(text.size()));
  // A failed write also makes commit return false, so the result of write needs no check of its
  // own.
  return out.commit();
}

bool TQVReportSelectionForm::DeleteReportFile() {
  zin::HourglassCursor hourglass;
  std::error_code error;
  // The messages are deleted only once the file is gone. remove also returns false for a file that
  // was not there, which leads to the same warning.
  if (std::filesystem::remove(FReportName, error)) {
    if (TStorage* store = MessagesStore())
      if (const TCustomSyRptMsgReport* row =
              ReportMessages::FindByReportName(*store, MessagesName(FReportName)))
        ReportMessages::DeleteReport(*store, *row);
    return true;
  }
  zin::ShowMessageDialog("Unable to delete the report " + ReadReportCaption(FReportName, false) +
                             ".  The report may be read only or you may not have sufficient "
                             "rights to delete it.",
                         zin::TMsgDlgType::mtWarning, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
  return false;
}

void TQVReportSelectionForm::DeleteReport() {
  QTreeWidgetItem* item = FUi->tvReports->currentItem();
  if (!IsReportNode(item) || FCustomReports.IndexOfName(FFullName) < 0) return;
  const int answer = zin::ShowMessageDialog(
      "Please confirm.  Do you want to delete the report:  " + item->text(0).toStdString(),
      zin::TMsgDlgType::mtConfirmation,
      zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK, zin::TMsgDlgBtn::mbCancel});
  if (answer != zin::mrOk || !DeleteReportFile()) return;
  // Copied first, because clearing the current item below runs SelectionChanged, which empties
  // FFullName.
  const std::string name = FFullName;
  FUi->tvReports->setCurrentItem(nullptr);
  QTreeWidgetItem* parent = item->parent();
  delete item;
  // Folders left empty by the deletion are removed upwards until one still has children.
  while (parent != nullptr && parent->childCount() == 0) {
    QTreeWidgetItem* up = parent->parent();
    delete parent;
    parent = up;
  }
  // Deleting nodes can make the view choose another current item, so the selection is cleared once
  // more.
  FUi->tvReports->setCurrentItem(nullptr);
  FUi->tvReports->clearSelection();
  for (rtl::TStringList* list : {&FCustomReports, &FAllReports}) {
    const int line = list->IndexOfName(name);
    if (line >= 0) list->Delete(line);
  }
  // Run again now that the lists no longer hold the entry, so fields and buttons match them.
  SelectionChanged();
}

bool TQVReportSelectionForm::RenameReport(const std::string& caption) {
  QTreeWidgetItem* item = FUi->tvReports->currentItem();
  if (!IsReportNode(item) || FCustomReports.IndexOfName(FFullName) < 0) return false;
  const std::string old_caption = item->text(0).toStdString();
  // An empty argument means "keep the caption" and ends as success; one of only blanks is trimmed
  // to nothing and refused.
  const std::string new_caption = rtl::Trim(caption.empty() ? old_caption : caption);
  if (new_caption == old_caption) return true;
  // The file is written first; if that fails, the lists and the tree still show the old caption.
  if (new_caption.empty() || !WriteReportCaption(FReportName, new_caption)) return false;
  const std::string new_name = ReportEntryFolder(FFullName) + kDelimiter + new_caption;
  for (rtl::TStringList* list : {&FCustomReports, &FAllReports}) {
    const int line = list->IndexOfName(FFullName);
    // Replaced in place, so the entry keeps its position. The template's file name does not
    // change, and messages kept by file name still belong to it.
    if (line >= 0) list->SetStrings(line, new_name + "=" + FReportName);
  }
  const QSignalBlocker block(FUi->tvReports);
  item->setText(0, QString::fromStdString(new_caption));
  FFullName = new_name;
  return true;
}

void TQVReportSelectionForm::ItemEdited(QTreeWidgetItem* item) {
  // itemChanged is also raised by changes the form makes itself; only an edit started by Rename is
  // handled.
  if (!FCaptionInEdit) return;
  FCaptionInEdit = false;
  const std::string typed = item->text(0).toStdString();
  {
    const QSignalBlocker block(FUi->tvReports);
    // The old text goes back first because RenameReport looks the report up by its tree path and
    // compares with the shown caption. With the typed text left in place, the path would match no
    // entry.
    item->setText(0, QString::fromStdString(FEditOldText));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
  // The view is still closing its editor: rename and deselect once it is done.
  QMetaObject::invokeMethod(this, zin::GuardedSlot([this, typed] {
                              RenameReport(typed);
                              FUi->tvReports->setCurrentItem(nullptr);
                              UpdateButtons();
                            }),
                            Qt::QueuedConnection);
}

void TQVReportSelectionForm::EditReport() {
  if (FReportName.empty()) return;
  RunReport(FReportName, "EDIT", &FReports, false, false);
}

bool TQVReportSelectionForm::eventFilter(QObject* watched, QEvent* event) {
  // The key is swallowed even when deleting is not allowed. During a caption edit it is passed on,
  // so it can still delete characters.
  if (watched == FUi->tvReports && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !FCaptionInEdit) {
    if (FUi->actDelete->isEnabled()) FUi->actDelete->trigger();
    return true;
  }
  return zin::TQVSecondaryForm::eventFilter(watched, event);
}

bool ShowReportSelection(const std::string& default_node, bool expand, std::string& file_name) {
  TQVReportSelectionForm form;
  // Both settings must be made before ShowModal, since the form's start-up uses them to open the
  // tree.
  form.SetDefaultExpandedNodeName(default_node);
  form.SetExpandDefault(expand);
  const bool chosen = form.ShowModal() == zin::mrOk;
  // A cancelled dialog empties the caller's file name instead of leaving an old one in it.
  file_name = chosen ? form.ReportName() : std::string();
  return chosen;
}

}  // namespace cem::reports
