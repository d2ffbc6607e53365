/*
 * Builds the list form from its .ui and hands descendants its panels and grid. Panel visibility is
 * kept in the widgets themselves, not in fields.
 */
#include "cem/ui/base/QVDevExListViewFrm.h"

#include <QTabBar>
#include <QTableView>

#include "ui_QVDevExListViewFrm.h"

namespace cem {

// Without an owner the form is a window of its own; with one it is embedded as a plain child.
TQVDevExListViewForm::TQVDevExListViewForm(QWidget* owner)
    : TZINChildForm(owner, owner == nullptr ? Qt::Window : Qt::Widget),
      FUi(std::make_unique<Ui::QVDevExListViewForm>()) {
  FUi->setupUi(this);
  // One page only: its tab would only take room from the grid.
  FUi->pcView->tabBar()->hide();
  SetShowTopPanel(true);
  SetShowBottomPanel(true);
}

TQVDevExListViewForm::~TQVDevExListViewForm() = default;

// isHidden follows the panel's own flag, unlike isVisible, so the answer holds before the form is
// on screen.
bool TQVDevExListViewForm::ShowTopPanel() const { return !FUi->pnlTop->isHidden(); }

void TQVDevExListViewForm::SetShowTopPanel(bool value) { FUi->pnlTop->setVisible(value); }

bool TQVDevExListViewForm::ShowBottomPanel() const { return !FUi->pnlBottom->isHidden(); }

void TQVDevExListViewForm::SetShowBottomPanel(bool value) { FUi->pnlBottom->setVisible(value); }

QWidget* TQVDevExListViewForm::TopPanel() const { return FUi->pnlTop; }

QWidget* TQVDevExListViewForm::BottomPanel() const { return FUi->pnlBottom; }

QTableView* TQVDevExListViewForm::Grid() const { return FUi->cxgvDisplay; }

}  // namespace cem
