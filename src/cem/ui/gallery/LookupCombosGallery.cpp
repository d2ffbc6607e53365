/*
 * Configures the lookup lists on sample combos and pictures them closed, dropped down and inside a
 * grid cell. An open list is a separate window that a grab of its parent leaves out, so WithList
 * joins the two grabs into one picture. PictureDropDown gives one list-box combo its own window,
 * while the plain combo boxes are opened in the shared one. Events are processed after showing a
 * window or popup, so that it is laid out before it is grabbed.
 */
#include "cem/ui/gallery/LookupCombosGallery.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemPlot.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/lookup/QVComboOwners.h"
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"
#include "cem/ui/lookup/QVComboQvServiceItems.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// The window and an open list (a separate window) in one picture, each
// where it stands on the screen.
QPixmap WithList(QWidget& window, QWidget* list) {
  // Both rectangles are in screen coordinates, so they can be compared and united.
  const QRect window_rect(window.mapToGlobal(QPoint(0, 0)), window.size());
  if (list == nullptr || !list->isVisible()) return window.grab();
  const QRect list_rect(list->mapToGlobal(QPoint(0, 0)), list->size());
  // For a window of 420 by 200 at (100, 100) and a list of 260 by 150 at (120, 280), the union is
  // 420 by 330 at (100, 100); the window is then drawn at (0, 0) and the list at (20, 180).
  const QRect all = window_rect.united(list_rect);
  QPixmap picture(all.size());
  // A new pixmap has undefined content, and the union can hold corners that neither grab covers.
  picture.fill(QApplication::palette().color(QPalette::Window));
  QPainter painter(&picture);
  painter.drawPixmap(window_rect.topLeft() - all.topLeft(), window.grab());
  // Drawn last, so that the list lies on top where it overlaps the window.
  painter.drawPixmap(list_rect.topLeft() - all.topLeft(), list->grab());
  return picture;
}

// The combo belongs to the form's parent widget, so the form must already be installed on one; the
// returned pointer is valid as long as that window.
zin::TIncCombo* AddInc(QFormLayout* form, const char* label, const char* name) {
  auto* combo = new zin::TIncCombo(form->parentWidget());
  combo->setObjectName(name);
  combo->setMinimumWidth(260);
  form->addRow(label, combo);
  return combo;
}

QComboBox* AddBox(QFormLayout* form, const char* label, const char* name) {
  auto* box = new QComboBox(form->parentWidget());
  box->setObjectName(name);
  box->setMinimumWidth(260);
  form->addRow(label, box);
  return box;
}

// One list-box combo in a window of its own, configured by `configure`, with
// its list dropped down.
bool PictureDropDown(const char* caption, const std::function<void(zin::TIncCombo*)>& configure,
                     const QString& folder, const QString& name) {
  QWidget host;
  auto* form = new QFormLayout(&host);
  zin::TIncCombo* combo = AddInc(form, caption, "cbList");
  // Configured before the size is taken, so that the size hint reflects the finished combo.
  configure(combo);
  host.resize(420, host.sizeHint().height());
  host.show();
  QApplication::processEvents();
  combo->setFocus();
  combo->DropDown(zin::TDropDownState::dsUserAction);
  // A paged list reads its first page a moment after it opens; read it now.
  if (combo->ZinComboList() != nullptr) combo->LoadList();
  // Pictured at once: the list closes when the window loses the focus.
  const bool ok = zin::screens::SavePicture(WithList(host, combo->ListBox()), folder, name);
  // The list is closed while its combo still exists, because the host goes away on return.
  combo->CloseUp();
  return ok;
}

}  // namespace

bool RenderLookupCombos(const QString& folder) {
  bool ok = true;
  QWidget window;
  window.setWindowTitle("Lookup lists");
  auto* form = new QFormLayout(&window);
  auto* cemetery = AddInc(form, "Cemetery", "cbCemetery");
  auto* row = AddInc(form, "Row", "cbLevel2");
  auto* grave = AddInc(form, "Grave", "cbGrave");
  auto* owner = AddInc(form, "Owner", "cbOwner");
  auto* service = AddInc(form, "Service item", "cbServiceItem");
  auto* cause = AddBox(form, "Cause of death", "cbCauseOfDeath");
  auto* category = AddBox(form, "Note category", "cbNoteCategory");
  ComboCemCfPrimary().Configure(cemetery, false, 300);
  // Without a chosen cemetery the code stays empty, and the row lists here and further down are
  // configured with that empty code.
  const std::string cem_code = cemetery->ItemIndex() >= 0 ? cemetery->KeyValue() : std::string();
  ComboGraveLevels().Configure(row, cem_code, 2);
  ComboCemPlot().Configure(grave);
  ComboOwners().Configure(owner);
  ComboServiceItems().Configure(service);
  ComboCauseofDeath().Configure(cause);
  ComboNoteCategoriesAddOnFly().Configure(category);
  window.resize(420, window.sizeHint().height());
  window.show();
  // A list drops down only in the active window.
  window.activateWindow();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(window.grab(), folder, "lookup-combos");

  cause->setFocus();
  // setEditText changes nothing on a box that is not editable, so this text shows only if
  // Configure has made the box editable.
  cause->setEditText("Pne");
  cause->showPopup();
  QApplication::processEvents();
  // window() of the view is the popup that contains it, so the picture has the list with its
  // frame.
  ok &= zin::screens::SavePicture(WithList(window, cause->view()->window()), folder,
                                  "lookup-causes-list");
  cause->hidePopup();
  category->showPopup();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(WithList(window, category->view()->window()), folder,
                                  "lookup-note-categories-list");
  category->hidePopup();
  // Hidden before PictureDropDown opens windows of its own, as a list drops down only in the
  // active one.
  window.hide();

  ok &= PictureDropDown(
      "Owner", [](zin::TIncCombo* combo) { ComboOwners().Configure(combo); }, folder,
      "lookup-owners-list");
  ok &= PictureDropDown(
      "Grave", [](zin::TIncCombo* combo) { ComboCemPlot().Configure(combo); }, folder,
      "lookup-graves-list");
  // The code is captured by reference, which holds because PictureDropDown runs the function
  // before it returns.
  ok &= PictureDropDown(
      "Row",
      [&cem_code](zin::TIncCombo* combo) {
        // The cast gives the null pointer a type, which selects the overload taking a list-box
        // combo.
        ComboGraveLevels().Reload(static_cast<zin::TCustomIncCombo*>(nullptr));
        ComboGraveLevels().Configure(combo, cem_code, 2);
      },
      folder, "lookup-rows-list");
  ok &= PictureDropDown(
      "Service item", [](zin::TIncCombo* combo) { ComboServiceItems().Configure(combo); }, folder,
      "lookup-service-items-list");

  // The owners grid of the graves workspace with a cell's list open.
  QWidget grid_window;
  grid_window.setWindowTitle("Owners");
  auto* layout = new QVBoxLayout(&grid_window);
  auto* view = new QTableView(&grid_window);
  // Two rows of empty cells are enough, since the picture is about the list opened in the first
  // one.
  QStandardItemModel model(2, 4);
  model.setHorizontalHeaderLabels({"Owner Name", "Address", "City, ST", "ZipCode"});
  view->setModel(&model);
  view->setColumnWidth(0, 220);
  view->setColumnWidth(1, 160);
  view->setColumnWidth(2, 140);
  layout->addWidget(view);
  auto* column = new zin::GridComboColumn(view, 0);
  // The same owners lookup is applied here to a grid column instead of a combo.
  ComboOwners().Configure(column);
  grid_window.resize(640, 220);
  grid_window.show();
  grid_window.activateWindow();
  QApplication::processEvents();
  view->setCurrentIndex(model.index(0, 0));
  // The cell's editor is created only by this call, so the combo box cannot be looked up earlier.
  view->edit(model.index(0, 0));
  QApplication::processEvents();
  auto* editor = view->findChild<QComboBox*>();
  // If no combo editor was opened, the popup is null and WithList pictures the grid window alone.
  QWidget* popup = editor != nullptr ? editor->view()->window() : nullptr;
  ok &= zin::screens::SavePicture(WithList(grid_window, popup), folder, "lookup-owners-grid");
  if (editor != nullptr) editor->hidePopup();
  return ok;
}

}  // namespace cem
