// The graves list of the graves workspace: a grid of the rows of the grave
// list view, the graves header above it and, below it, the details of the
// focused row (owners, occupants, deed and burial dates, grave and burial
// types).
//
// Made by its owner, the workspace, by class name ("TQVMGWListViewForm"):
// it gives the owner's list its columns and shows the owner's rows in its
// grid. The person's column layout (widths, which columns are shown) is kept
// in the user options under "TQVMGWListViewForm_cxgvDisplay"; "Reset Grid to
// Default" on the grid's menu forgets it. UI thread only.
#pragma once

#include <memory>

#include "cem/rules/CemeteryLevelNames.h"
#include "cem/ui/base/QVDevExListViewFrm.h"

namespace Ui {
class QVMGWListViewForm;
}  // namespace Ui

namespace zin {
class TZinDevExGridUtils;
}  // namespace zin

namespace cem {

class TQVGravesHeaderFrame;
class TQVListQvPlot;
class TQVMGWListViewExec;
class TStorage;

class TQVMGWListViewForm : public TQVDevExListViewForm {
  Q_OBJECT
 public:
  static constexpr const char* kClassName = "TQVMGWListViewForm";

  // With a record task form as owner the grid shows the owner's list.
  explicit TQVMGWListViewForm(QWidget* owner = nullptr);
  ~TQVMGWListViewForm() override;

  // Reads the cemeteries whose level names the locations of the next page use.
  void ReadCemeteries(TStorage& store) { FCemeteries = CemeteryLevelNames::Read(store); }
  const CemeteryLevelNames& Cemeteries() const { return FCemeteries; }

  void SetListViewColumnHeadings();
  void SaveListViewColumnHeadings();
  // Forgets the saved layout and shows the default columns again.
  void ResetGridtoDefault1Click();
  // The header shows the row; nullptr clears it.
  void DisplayHeader(const TQVListQvPlot* row);
  // The footer shows the row's details; nullptr empties it.
  void DisplayFooter(const TQVListQvPlot* row);
  TQVGravesHeaderFrame* HeaderFrame() const { return frameHeader; }

 private:
  void FormCreate() override;
  void FormDestroy();

  std::unique_ptr<Ui::QVMGWListViewForm> FUi;
  std::unique_ptr<zin::TZinDevExGridUtils> FGridUtils;
  std::unique_ptr<TQVMGWListViewExec> FQVMGWListViewExec;
  CemeteryLevelNames FCemeteries;
  TQVGravesHeaderFrame* frameHeader = nullptr;
};

// Registers the list form's class by name ("TQVMGWListViewForm").
void RegisterGravesListViewForm();

}  // namespace cem
