/*
 * Puts the graves list together from a header frame on top, the grid, and footer fields for the
 * selected row. The grid shows the model of the owner's list when the owner is a rollup form, and
 * a model of its own otherwise. The column layout is restored at the end of construction and saved
 * at destruction, so the model must have its columns before FormCreate runs. DisplayHeader and
 * DisplayFooter then show whichever row they are given.
 */
#include "cem/ui/graves/QVMGWListViewFrm.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "ui_QVMGWListViewFrm.h"

#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/ui/graves/QVGravesHeaderFrme.h"
#include "cem/ui/graves/QVMGWListViewExecUnit.h"
#include "commons/ui/ZinBusinessRollupFrm.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinExceptionHandler.h"

namespace cem {

TQVMGWListViewForm::TQVMGWListViewForm(QWidget* owner)
    : TQVDevExListViewForm(owner), FUi(std::make_unique<Ui::QVMGWListViewForm>()) {
  setObjectName(kClassName);
  FUi->setupUi(BottomPanel());
  auto* top = new QVBoxLayout(TopPanel());
  top->setContentsMargins(0, 0, 0, 0);
  frameHeader = new TQVGravesHeaderFrame(TopPanel());
  frameHeader->setObjectName("frameHeader");
  top->addWidget(frameHeader);
  auto* reset = new QAction("Reset Grid to Default", Grid());
  reset->setObjectName("ResetGridtoDefault1");
  Grid()->addAction(reset);
  connect(reset, &QAction::triggered, this, [this] { ResetGridtoDefault1Click(); });
  // The rows are the owner's: its list takes the columns and shows them here.
  if (auto* task_form = qobject_cast<zin::TZINBusinessRollupForm*>(owner)) {
    // The column texts keep reading FCemeteries, so the level names may be filled after this
    // point.
    task_form->ZINListView().Model().SetColumns(TQVMGWListViewExec::Columns(FCemeteries),
                                                TQVMGWListViewExec::ColumnIdentities());
    task_form->ZINListView().Attach(Grid());
  } else {
    // With any other owner the grid still gets the full set of columns, so the layout steps below
    // work the same; the form is the model's parent and frees it.
    auto* model = new zin::BrowseListModel(this);
    model->SetColumns(TQVMGWListViewExec::Columns(FCemeteries),
                      TQVMGWListViewExec::ColumnIdentities());
    Grid()->setModel(model);
  }
  // Has to come last: it hides and restores columns, which the grid has only once a model with
  // columns is attached.
  FormCreate();
}

TQVMGWListViewForm::~TQVMGWListViewForm() {
  // A layout the options store refuses is told; the form still goes.
  try {
    FormDestroy();
  } catch (const std::exception& e) {
    zin::HandleApplicationException(e);
  }
}

void TQVMGWListViewForm::FormCreate() {
  TQVDevExListViewForm::FormCreate();
  FGridUtils = std::make_unique<zin::TZinDevExGridUtils>();
  FGridUtils->SetBandedTableView(Grid());
  FQVMGWListViewExec = std::make_unique<TQVMGWListViewExec>(Grid());
  // Uses both helpers made above, so it cannot move before them.
  SetListViewColumnHeadings();
}

void TQVMGWListViewForm::FormDestroy() {
  // Without its model (the owner went first) the grid has no layout to keep.
  SaveListViewColumnHeadings();
  FGridUtils.reset();
  FQVMGWListViewExec.reset();
}

void TQVMGWListViewForm::SetListViewColumnHeadings() {
  // The defaults go first and the stored layout over them, so the person's own choice wins. In the
  // reverse order each opening would undo it.
  FQVMGWListViewExec->SetDefaultListViewColumnHeadings();
  FGridUtils->RestoreColumnsFromIni(kClassName);
}

void TQVMGWListViewForm::SaveListViewColumnHeadings() {
  // Before FormCreate and after FormDestroy there is no helper, and the call does nothing.
  if (FGridUtils != nullptr) FGridUtils->SaveColumnsToIni(kClassName);
}

void TQVMGWListViewForm::ResetGridtoDefault1Click() {
  // The next call applies the default columns but also reads the options again, so what this step
  // leaves stored there decides the final layout. Swapping the two would bring the old layout back
  // first.
  FGridUtils->RestoreColumnsToDefault(kClassName);
  SetListViewColumnHeadings();
}

void TQVMGWListViewForm::DisplayHeader(const TQVListQvPlot* row) { frameHeader->DisplayData(row); }

void TQVMGWListViewForm::DisplayFooter(const TQVListQvPlot* row) {
  // All fields are emptied before the null test, so that without a row the footer goes blank and
  // does not keep the previous grave's data.
  for (QLineEdit* edit : {FUi->edtContactName, FUi->edtOccupantName, FUi->edtDateofBurial,
                          FUi->edtGraveType, FUi->edtDateofDeed, FUi->edtBurialType}) {
    edit->clear();
  }
  if (row == nullptr) return;
  FUi->edtContactName->setText(QString::fromStdString(row->GetOwnernames()));
  FUi->edtOccupantName->setText(QString::fromStdString(row->GetOccnames()));
  FUi->edtDateofBurial->setText(QString::fromStdString(row->GetDateofBurial()));
  FUi->edtGraveType->setText(QString::fromStdString(row->GetSitetypename()));
  FUi->edtDateofDeed->setText(QString::fromStdString(row->GetDateofDeed()));
  FUi->edtBurialType->setText(QString::fromStdString(row->GetBurialType()));
}

// Makes the form available by its class name, so it must run before a list form of that name is
// requested. The owner passed to the factory decides in the constructor which model the grid
// shows.
void RegisterGravesListViewForm() {
  zin::RegisterListFormClass(TQVMGWListViewForm::kClassName,
                             [](QWidget* owner) { return new TQVMGWListViewForm(owner); });
}

}  // namespace cem
