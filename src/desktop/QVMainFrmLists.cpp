// The main window's lists: primary tasks, and the hosted form's tools, view
// steps and reports.
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>

#include "ui_QVMainFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVReportSelectionFrm.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "commons/ui/ZinBusinessRollupFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinViewBusinessRollupFrm.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QVDesktopContext.h"
#include "desktop/QVMainFrm.h"
#include "desktop/QVTaskLists.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// Fills the window's task, tool, step and report lists from INI sections and acts on clicks in
// them. Each list has a string holder beside it with lines of the form caption=value, where the
// value is a form class, a page number or a report file. Clicks on tasks, tools and reports find
// their line by row number, so holder and list must change together and keep the same order; steps
// are found by caption. Loading a form refills the lists through LoadRelatedItems, and running a
// report saves the open forms first and reloads them afterwards.
constexpr const char* kNoTools = "No Tools Defined";
constexpr const char* kNoSteps = "No Steps Defined";
constexpr const char* kNoReports = "No Reports Defined";

// Clears the lines first, so that with no application INI open the result is empty and not what
// the last section left behind.
void ReadAppSection(const std::string& section, rtl::TStringList& lines) {
  lines.Clear();
  if (AppIniOpen()) AppIni().ReadSectionValues(section, lines);
}

// Without a user options service the lines come back empty.
void ReadUserSection(const std::string& section, rtl::TStringList& lines) {
  lines.Clear();
  if (const auto service = UserINIOptionsService())
    service->GetINI().ReadSectionValues(section, lines);
}

// Shows only the part before the equals sign: "Find=TSomeForm" appears as "Find", while "No Steps
// Defined" has no equals sign and appears whole. Blank names thus fall back to the full line, and
// each line gets exactly one row.
void FillList(QListWidget& list, const rtl::TStringList& lines) {
  list.clear();
  // A placeholder line has no value: the whole line is its caption.
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string name = lines.Names(i);
    list.addItem(QString::fromStdString(name.empty() ? lines[i] : name));
  }
}

std::string SelectedCaption(const QListWidget& list) {
  const QListWidgetItem* item = list.currentItem();
  return item != nullptr ? item->text().toStdString() : std::string();
}

// Accepts "T" and "TRUE" in any case and with blanks around them, so " t " is true; other texts
// such as "1" or "yes" are false.
bool ReadsTrue(const std::string& value) {
  const std::string upper = rtl::UpperCase(rtl::Trim(value));
  return upper == "T" || upper == "TRUE";
}

}  // namespace

// Rebuilds the task list from the INI, keeping only tasks that PrimaryTaskPermitted allows.
// Clearing the lists drops their selection, so a caller that wants a task marked must select it
// again.
void TQVMainForm::LoadPrimaryTasks() {
  shTasks.Strings().Clear();
  shTaskShortcuts.Strings().Clear();
  FUi->lbTasks->clear();
  FUi->lbTaskShortCuts->clear();
  ReadAppSection("QVPrimaryTasks", FRelatedItems);
  for (const TQVPrimaryTask& task : ParsePrimaryTasks(FRelatedItems, PrimaryTaskPermitted)) {
    shTasks.Strings().AddPair(task.caption, task.form_class);
    FUi->lbTasks->addItem(QString::fromStdString(task.caption));
    if (!task.shortcut_caption.empty() || !task.key_code.empty()) {
      shTaskShortcuts.Strings().AddPair(task.shortcut_caption, task.key_code);
      FUi->lbTaskShortCuts->addItem(QString::fromStdString(task.shortcut_caption));
    }
  }
  RebuildTaskActions();
}

// Fills tools, steps and reports for one form class, whose name is also the INI section name. The
// overview opens on the reports tab, other forms on the steps tab.
void TQVMainForm::LoadRelatedItems(const std::string& form_class_name) {
  FUi->pgcTools->setCurrentWidget(form_class_name == "TCEMOverviewForm" ? FUi->tbsReports
                                                                        : FUi->tbsSteps);
  for (TZinStringHolder* holder : {&shTools, &shSteps, &shReports, &shStepsEnabled})
    holder->Strings().Clear();
  ReadAppSection(form_class_name, FRelatedItems);
  ReadUserSection(form_class_name, FUserRelatedItems);
  // The ESRI maps are not built into this program, so their step is never listed.
  const TQVRelatedItems items =
      ParseRelatedItems(FRelatedItems, ToolPermitted,
                        [](const std::string& caption) { return caption != "ESRI Maps"; });
  shTools.Strings().Assign(items.tools);
  // The mass edit rewrites many graves at once: it is offered only with the
  // edit and edit-tools rights, whatever its caption.
  for (int i = shTools.Strings().Count() - 1; i >= 0; --i)
    if (shTools.Strings().ValueFromIndex(i) == cem::TQVMGWMassEditToolForm::kClassName &&
        !cem::TQVMGWMassEditToolForm::Permits())
      shTools.Strings().Delete(i);
  shSteps.Strings().Assign(items.steps);
  // Each step starts out enabled; SetViewStepEnabled changes the value later under the same
  // caption.
  for (int i = 0; i < items.steps.Count(); ++i)
    shStepsEnabled.Strings().AddPair(items.steps.Names(i), "TRUE");
  // The placeholders go into the holders too, so row 0 of an otherwise empty list still has a line
  // behind it, which the click handlers recognize by its caption.
  if (shTools.Strings().Count() == 0) shTools.Strings().AddPair(kNoTools, "NOFORM");
  if (shSteps.Strings().Count() == 0) shSteps.Strings().Add(kNoSteps);
  FillList(*FUi->lbTools, shTools.Strings());
  FillList(*FUi->lbSteps, shSteps.Strings());
  // Must come after the tools and steps are taken, because LoadReportsForForm reads the user's
  // section into FRelatedItems and overwrites the application lines.
  LoadReportsForForm(form_class_name);
  for (int i = 0; i < FUi->lbSteps->count(); ++i) {
    QListWidgetItem* item = FUi->lbSteps->item(i);
    const int line = shStepsEnabled.Strings().IndexOfName(item->text().toStdString());
    if (line >= 0 && !ReadsTrue(shStepsEnabled.Strings().ValueFromIndex(line)))
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
}

void TQVMainForm::LoadReportsForForm(const std::string& form_class_name) {
  ReadUserSection(form_class_name, FRelatedItems);
  FillReportsList(FRelatedItems);
}

// Builds the report list from the user's lines; each entry pairs the caption read from the report
// file with the full file name.
void TQVMainForm::FillReportsList(const rtl::TStringList& user_lines) {
  shReports.Strings().Clear();
  for (int i = 0; i < user_lines.Count(); ++i) {
    // A line counts as a report when "Reports" occurs anywhere in it, in the name or the value,
    // with this exact case.
    if (user_lines[i].find("Reports") == std::string::npos) continue;
    // Standard reports are named below the reports root, the others below the
    // custom folder; a name that would leave its folder is not listed.
    const std::string value = user_lines.ValueFromIndex(i);
    const std::string folder = cem::reports::IsStandardReport(value, false)
                                   ? cem::reports::ReportsRootFolder()
                                   : cem::reports::CustomReportsFolder();
    const std::string file = cem::reports::ReportFileInFolder(folder, value);
    // An empty name means the value does not lie in its folder; files that no longer exist are
    // dropped as well.
    if (file.empty() || !rtl::FileExists(file)) continue;
    shReports.Strings().AddPair(cem::reports::ReadReportCaption(file, false), file);
  }
  if (shReports.Strings().Count() == 0) shReports.Strings().AddPair(kNoReports, "NOREPORT");
  FillList(*FUi->lbReports, shReports.Strings());
}

void TQVMainForm::RunReportAndReload(const std::string& file_name, const std::string& mode,
                                     bool skip_preview, bool skip_filter_form,
                                     const rtl::TStringList* filters) {
  // The forms save before the report runs, so it works on stored data, and they reload only after
  // it has returned.
  SaveBeforeToolWindowOpen();
  cem::reports::RunReport(file_name, mode, filters, skip_preview, skip_filter_form);
  ReloadAfterToolWindowUpdateWithInvalidate(false);
}

// Cancelling the selection runs nothing. The chosen report gets no filters, whereas lbReportsClick
// passes those in shReportFilter.
void TQVMainForm::ChooseAndRunReport(const std::string& default_node) {
  std::string file;
  if (cem::reports::ShowReportSelection(default_node, true, file))
    RunReportAndReload(file, "VIEW", false, false, nullptr);
}

// Marks the task in both lists and opens its form. An index outside the task list, such as -1,
// changes only the selection.
void TQVMainForm::lbTasksClick(int index) {
  FUi->lbTasks->setCurrentRow(index);
  FUi->lbTaskShortCuts->setCurrentRow(index);
  if (index < 0 || index >= shTasks.Strings().Count()) return;
  // Clears the models of the previous task before the new form loads; a store that is not active
  // is left alone.
  if (cem::TStorage& store = FContext->Store(); store.Active()) store.ClearModels();
  LoadFormClassName(shTasks.Strings().ValueFromIndex(index), false);
  // Creating the form runs LoadPrimaryTasks, which empties both lists, so the selection made at
  // the top has to be made again.
  FUi->lbTasks->setCurrentRow(index);
  FUi->lbTaskShortCuts->setCurrentRow(index);
}

void TQVMainForm::lbToolsClick() {
  const int index = FUi->lbTools->currentRow();
  if (index < 0 || index >= shTools.Strings().Count()) return;
  const std::string caption = shTools.Strings().Names(index);
  if (caption == kNoTools) return;
  // The value decides what happens: "NOFORM" only shows a message, the mass edit goes to its own
  // method with no plots chosen, and any other class opens as a tool window.
  const std::string form_class = shTools.Strings().ValueFromIndex(index);
  if (form_class == "NOFORM")
    ShowMessageDialog(caption + " is not implemented.", TMsgDlgType::mtInformation,
                      TMsgDlgButtons{TMsgDlgBtn::mbOK});
  else if (form_class == cem::TQVMGWMassEditToolForm::kClassName)
    ShowMassEditToolForm({});
  else
    LoadFormClassName(form_class, true);
  // A tool can cause forms to save or reload, which may enable the task lists. They are disabled
  // again while a secondary form is open or the window is not in view mode.
  if (GetSecondaryFormsLoaded() || FMode != TMode::mViewMode) SetTaskListsEnabled(false);
}

void TQVMainForm::lbStepsClick() {
  const std::string caption = SelectedCaption(*FUi->lbSteps);
  if (caption.empty() || caption == kNoSteps) return;
  // SwitchToView calls this method directly, so the enabled state is checked here and not left to
  // the list. A caption without an entry counts as enabled, unlike in GetViewStepEnabled.
  const int enabled_line = shStepsEnabled.Strings().IndexOfName(caption);
  if (enabled_line >= 0 && !ReadsTrue(shStepsEnabled.Strings().ValueFromIndex(enabled_line)))
    return;
  auto* form = qobject_cast<TZinViewBusinessRollupForm*>(TaskForm());
  if (form == nullptr || !form->AllowViewClick()) return;
  const int line = shSteps.Strings().IndexOfName(caption);
  // The step's value is its page number: "Details=2" opens page 2, while a missing or non-numeric
  // value opens page 0.
  const int page = line >= 0 ? rtl::StrToIntDef(shSteps.Strings().ValueFromIndex(line), 0) : 0;
  form->ViewClick(FUi->lbSteps, page);
}

void TQVMainForm::lbReportsClick() {
  const int index = FUi->lbReports->currentRow();
  if (index < 0 || index >= shReports.Strings().Count()) return;
  if (shReports.Strings().Names(index) == kNoReports) return;
  const std::string file = shReports.Strings().ValueFromIndex(index);
  if (file.empty()) return;
  RunReportAndReload(file, "VIEW", false, false, &shReportFilter.Strings());
}

// Lifts a screen lock still held, so that the new view can be drawn. A row outside the list leaves
// no current step, and lbStepsClick then does nothing.
void TQVMainForm::SwitchToView(int view_nbr) {
  ZinLockWindow().ForceUnlock();
  FUi->lbSteps->setCurrentRow(view_nbr);
  lbStepsClick();
  repaint();
}

// Removes the tool from the holder and the list together, since lbToolsClick matches them by row.
// Deleting a QListWidgetItem also takes it out of its list. No placeholder is added when the last
// tool goes.
void TQVMainForm::RemoveTool(const std::string& tool_name) {
  const int line = shTools.Strings().IndexOfName(tool_name);
  if (line >= 0) shTools.Strings().Delete(line);
  const auto found = FUi->lbTools->findItems(QString::fromStdString(tool_name), Qt::MatchExactly);
  for (QListWidgetItem* item : found) delete item;
}

std::string TQVMainForm::StepCaption(int index) const {
  const QListWidgetItem* item = FUi->lbSteps->item(index);
  if (item == nullptr || item->text().toStdString() == kNoSteps) return {};
  return item->text().toStdString();
}

// The holder keeps the state and the item flag follows it. Unknown steps are ignored, and a step
// already in the wanted state is not touched.
void TQVMainForm::SetViewStepEnabled(const std::string& step_name, bool enable_it) {
  const int line = shStepsEnabled.Strings().IndexOfName(step_name);
  if (line < 0) return;
  const std::string value = enable_it ? "TRUE" : "FALSE";
  if (shStepsEnabled.Strings().ValueFromIndex(line) == value) return;
  shStepsEnabled.Strings().SetValueFromIndex(line, value);
  for (QListWidgetItem* item :
       FUi->lbSteps->findItems(QString::fromStdString(step_name), Qt::MatchExactly)) {
    item->setFlags(enable_it ? item->flags() | Qt::ItemIsEnabled
                             : item->flags() & ~Qt::ItemIsEnabled);
  }
  FUi->lbSteps->update();
}

// A step that is not listed for the current form counts as disabled.
bool TQVMainForm::GetViewStepEnabled(const std::string& step_name) const {
  const int line = shStepsEnabled.Strings().IndexOfName(step_name);
  return line >= 0 && ReadsTrue(shStepsEnabled.Strings().ValueFromIndex(line));
}

}  // namespace zin
