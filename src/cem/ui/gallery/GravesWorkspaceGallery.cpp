/*
 * Builds the graves workspace with its quick search inside one plain window and saves it twice,
 * first with the list and then after opening the first grave.
 */
#include "cem/ui/gallery/GravesWorkspaceGallery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/graves/QVMGWQuickSearchFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

bool RenderGravesWorkspace(const QString& folder) {
  QWidget window;
  window.setObjectName("GravesWorkspace");
  auto* layout = new QHBoxLayout(&window);
  auto* quick = new TQVMGWQuickSearchForm(&window);
  // Qt::Widget takes away the form's own window frame, so it can sit in the layout as a child.
  quick->setWindowFlags(Qt::Widget);
  quick->setFixedWidth(240);
  layout->addWidget(quick, 0, Qt::AlignTop);
  auto* form = new TQVMGWForm(&window);
  form->setWindowFlags(Qt::Widget);
  layout->addWidget(form, 1);
  form->SetQuickSearchForm(quick);
  window.resize(1100, 640);
  bool ok = zin::screens::SaveWidget(window, folder, "graves-workspace-list");
  // With an empty list the second picture is still written, but without a grave opened.
  if (form->ZINListView().ItemCount() > 0) {
    form->ZINListView().SetSelectedItemIndex(0);
    form->ViewClick(nullptr, TQVMGWForm::kGeneral);
    QApplication::processEvents();
  }
  ok &= zin::screens::SaveWidget(window, folder, "graves-workspace-detail");
  return ok;
}

}  // namespace cem
