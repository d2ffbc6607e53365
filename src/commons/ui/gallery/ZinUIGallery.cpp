// Renders the desktop framework's controls in their states (editable,
// read-only, required, dropped down) to PNG files, so that a person can check
// their look without a display: zin_ui_gallery <output folder>.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>
#include <iterator>

#include "commons/ui/IncCombo.h"
#include "commons/ui/QVNewNamePromptFrm.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinGridMemoEditFrm.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "rtl/DateTime.h"

namespace zin::screens {
// Declared here and not in a header, so these lines must be kept in step with the definitions by
// hand; a changed parameter list shows up only when linking.
bool RenderPreferencesScreens(const QString& folder);
bool RenderImageScreens(const QString& folder);
}  // namespace zin::screens

namespace {

using namespace zin;

// The look of a required field in the gallery (the desktop takes its own
// colour from the cemetery options).
const QColor kRequiredColor(255, 250, 205);

// The values serve as indexes: main casts the column number 0 to 2 to a State and takes the
// heading from kStateNames, so both lists must keep the same order.
enum class State { Editable, ReadOnly, Required };
const char* const kStateNames[] = {"editable", "read-only", "required"};

// Editable changes nothing. Read-only goes through the shared enabler, while Required alters only
// the colour and leaves the control usable.
void ApplyState(QWidget* w, State state) {
  if (state == State::ReadOnly) Enabler().SetEnabled(w, false);
  if (state == State::Required) TEnabler::SetColorOf(w, kRequiredColor);
}

// Each caption holds two parts split by a semicolon, matching the two titles "Status;Meaning" that
// main sets for the open list. Key "2" selects the Available entry, and deselect() keeps a text
// highlight out of the picture.
TIncCombo* MakeCombo(QWidget* parent) {
  auto* combo = new TIncCombo(parent);
  combo->setObjectName("cbStatus");
  combo->AddItemValuePair("Occupied;Grave in use", "1");
  combo->AddItemValuePair("Available;For sale", "2");
  combo->AddItemValuePair("Reserved;Held for a family", "3");
  combo->AddItemValuePair("Unusable;Tree roots", "4");
  combo->SetKeyValue("2");
  combo->deselect();
  combo->setMinimumWidth(160);
  return combo;
}

TTestZINComboBox* MakeKeyCombo(QWidget* parent) {
  auto* box = new TTestZINComboBox(parent);
  box->setObjectName("cbTaskType");
  box->AddItemValuePair("Burial", "B");
  box->AddItemValuePair("Cremation", "C");
  box->SetKeyValue("C");
  return box;
}

TZINCalendarEdit* MakeDate(QWidget* parent) {
  auto* edit = new TZINCalendarEdit(parent);
  edit->setObjectName("edtDateOfDeath");
  // A fixed date keeps the picture the same from one run to the next.
  edit->SetDate(rtl::EncodeDate(2015, 12, 25));
  return edit;
}

TZINTestCurrencyEditv3* MakeCurrency(QWidget* parent) {
  auto* edit = new TZINTestCurrencyEditv3(parent);
  edit->setObjectName("edtSalePrice");
  edit->SetShowButton(true);
  // A negative amount with a fraction lets the picture show how both the sign and the decimals are
  // displayed.
  edit->SetFloatValue(-1234.5);
  return edit;
}

TTestZinCheckBoxv3* MakeCheck(QWidget* parent) {
  auto* box = new TTestZinCheckBoxv3("Estimated", parent);
  box->setObjectName("chkDateEst");
  box->setChecked(true);
  return box;
}

TZinRadioGroup* MakeRadioGroup(QWidget* parent) {
  auto* group = new TZinRadioGroup(parent);
  group->setObjectName("rgVeteran");
  group->setMinimumSize(220, 64);
  group->resize(220, 64);
  group->SetShapeBrush(QBrush(QColor(236, 236, 236)));
  // Three choices in two columns need a second row, so the picture also shows how the group wraps.
  group->SetColumns(2);
  group->SetCaption("Veteran");
  group->AddItemvaluePair("Yes", "Y");
  group->AddItemvaluePair("No", "N");
  group->AddItemvaluePair("Unknown", "U");
  group->SetSelectedValue("N");
  return group;
}

// The edit and its open drop-down window in one picture.
QPixmap WithDropDown(QWidget* edit, QWidget* drop_down) {
  // grab() paints a widget and its children. The drop-down is a window of its own, so it has to be
  // grabbed separately and joined on.
  const QPixmap top = edit->grab();
  const QPixmap list = drop_down->grab();
  // As wide as the wider part and as high as both, plus two pixels. A 160 by 24 edit with a 200 by
  // 90 list gives 202 by 116, with the list drawn at y 25.
  QPixmap both(std::max(top.width(), list.width()) + 2, top.height() + list.height() + 2);
  // A new pixmap has undefined contents, so the strip beside the narrower part and the gap between
  // the two must be filled.
  both.fill(QApplication::palette().color(QPalette::Window));
  QPainter p(&both);
  p.drawPixmap(0, 0, top);
  p.drawPixmap(0, top.height() + 1, list);
  return both;
}

}  // namespace

// Every picture is attempted even after a failure; the exit code is 1 if any could not be written,
// which lets a script notice. The application object must exist before the first widget is made.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A named style keeps the pictures from following the look of the desktop they are made on.
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  // Creates missing parent folders too. If the folder cannot be made, the failure surfaces when
  // SavePicture cannot write into it.
  QDir().mkpath(folder);
  bool ok = true;

  QWidget gallery;
  gallery.setWindowTitle("Desktop framework controls");
  auto* grid = new QGridLayout(&gallery);
  const char* const rows[] = {"List-box combo", "Key-value combo", "Date edit",
                              "Currency edit",  "Check box",       "Radio group"};
  // The row labels set the count for the loops, so the controls array below must hold the same
  // number of entries in the same order.
  const int row_count = static_cast<int>(std::size(rows));
  for (int c = 0; c < 3; ++c) {
    auto* header = new QLabel(QString("<b>%1</b>").arg(kStateNames[c]), &gallery);
    grid->addWidget(header, 0, c + 1);
  }
  for (int r = 0; r < row_count; ++r) grid->addWidget(new QLabel(rows[r], &gallery), r + 1, 0);
  for (int c = 0; c < 3; ++c) {
    const State state = static_cast<State>(c);
    // The gallery window is the parent of each control and deletes them, so the raw pointers need
    // no clean-up.
    QWidget* controls[] = {MakeCombo(&gallery), MakeKeyCombo(&gallery),
                           MakeDate(&gallery),  MakeCurrency(&gallery),
                           MakeCheck(&gallery), MakeRadioGroup(&gallery)};
    for (int r = 0; r < row_count; ++r) {
      // Row 0 holds the state names and column 0 the labels, hence the shift by one: the read-only
      // currency edit, r 3 and c 1, lands in row 4, column 2.
      grid->addWidget(controls[r], r + 1, c + 1);
      ApplyState(controls[r], state);
    }
  }
  auto* bevel = new TZinBevel(&gallery);
  // Spans all four columns. With six control rows the bevel sits in row 7 and the panel in row 8.
  grid->addWidget(bevel, row_count + 1, 0, 1, 4);
  auto* panel = new TZinPanel(&gallery);
  panel->setMinimumHeight(24);
  panel->SetShapeBrush(QBrush(QColor(220, 230, 245)));
  auto* panel_label = new QLabel("Panel with its own brush", panel);
  panel_label->move(8, 4);
  grid->addWidget(panel, row_count + 2, 0, 1, 4);
  gallery.show();
  // Showing a window only queues part of its work; running the events lets layout and painting
  // settle before the grab. The same step precedes the other pictures.
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(gallery.grab(), folder, "gallery");

  // Dropped down: the combo's list and the calendar.
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* combo = MakeCombo(&host);
  combo->DropDownOptions().Titles = true;
  combo->DropDownOptions().TitleText = "Status;Meaning";
  auto* date = MakeDate(&host);
  layout->addWidget(combo);
  layout->addWidget(date);
  host.show();
  QApplication::processEvents();
  // The edit takes the focus before its list opens, as it would have when a person opens it.
  combo->setFocus();
  combo->DropDown(TDropDownState::dsUserAction);
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(WithDropDown(combo, combo->ListBox()), folder,
                                  "combo-dropped-down");
  // Each drop-down is put away before the next opens, so no two are up at once.
  combo->CloseUp();
  date->DropDown();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(WithDropDown(date, date->PopupCalendar()), folder,
                                  "date-dropped-down");
  date->PopupCalendar()->hide();
  auto* amount = MakeCurrency(&host);
  amount->SetShowButton(true);
  layout->addWidget(amount);
  // The amount edit joins a layout whose window is already visible, and Qt shows such a child
  // through a queued call. Without this pass it could still be hidden and unplaced when its
  // calculator opens.
  QApplication::processEvents();
  amount->DropDown();
  // Presses times and 3 but no equals key, so the picture catches the calculator in the middle of
  // a sum.
  for (const char* key : {"*", "3"}) amount->Calculator()->Press(key);
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(WithDropDown(amount, amount->Calculator()), folder,
                                  "currency-calculator");
  amount->Calculator()->hide();

  // The optional message as the dialog service shows it.
  QMessageBox box(QMessageBox::Warning, "Warning",
                  "A contact of that name exists.\r\n\r\nDo you wish to proceed?",
                  QMessageBox::Yes | QMessageBox::No);
  // The message box takes ownership of the check box, which is why it is made without a parent.
  auto* check = new QCheckBox("Do not show this message again");
  box.setCheckBox(check);
  // show() returns at once, whereas exec() would wait for an answer that nobody is there to give.
  box.show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(box.grab(), folder, "optional-message");

  InputDialogRequest input;
  input.caption = "New value";
  input.prompt = "Enter the name of the new drop-down value:";
  input.buttons = {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
  input.initial_text = "Memorial bench";
  auto input_dialog = BuildInputDialog(input, nullptr);
  input_dialog->show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(input_dialog->grab(), folder, "input-dialog");

  TQVNewNamePromptForm prompt;
  prompt.SetFormMessage("Informant", "Manage Contacts");
  prompt.show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(prompt.grab(), folder, "new-name-prompt");

  // The grids' cell editors.
  TZINGridDateForm date_dialog;
  date_dialog.Setup("12/25/1998");
  date_dialog.show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(date_dialog.grab(), folder, "grid-date-dialog");
  TZinGridMemoEditForm memo_dialog;
  memo_dialog.Setup("Inscription", "In loving memory\nof Mary Ellen Price\n1921 - 1998");
  memo_dialog.show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(memo_dialog.grab(), folder, "grid-memo-dialog");

  // A grid with a date column (calendar button) and a memo column ("...").
  QStandardItemModel burials(0, 3);
  const char* const headers[] = {"Occupant", "Date of Burial", "Notes"};
  for (int c = 0; c < 3; ++c) burials.setHeaderData(c, Qt::Horizontal, headers[c]);
  // The role on the header marks the memo column as one with a button; the date column gets its
  // button from LoadDateButtonGlyph(1) below.
  burials.setHeaderData(2, Qt::Horizontal, true, kGridColumnButtonRole);
  const char* const cells[][3] = {{"Mary Ellen Price", "12/25/1998", "Family plot"},
                                  {"Thomas Price", "03/02/2004", ""},
                                  {"", "", ""}};
  for (const auto& row : cells) {
    QList<QStandardItem*> items;
    // The model takes over the items when the row is appended and deletes them with itself.
    for (const char* cell : row) items.append(new QStandardItem(cell));
    burials.appendRow(items);
  }
  QTableView burial_grid;
  burial_grid.setObjectName("cxgvBurials");
  burial_grid.setModel(&burials);
  burial_grid.setColumnWidth(0, 160);
  burial_grid.setColumnWidth(1, 130);
  burial_grid.setColumnWidth(2, 150);
  burial_grid.resize(500, 130);
  // Declared after the grid, and the grid after its model, so destruction runs in the safe
  // direction: helper, view, model.
  TZinDevExGridUtils grid_utils;
  grid_utils.SetBandedTableView(&burial_grid);
  grid_utils.LoadDateButtonGlyph(1);
  burial_grid.show();
  QApplication::processEvents();
  ok &= zin::screens::SavePicture(burial_grid.grab(), folder, "grid-button-columns");

  // These two reuse the application object and the folder set up above, and report their failures
  // through the same flag.
  ok &= zin::screens::RenderPreferencesScreens(folder);
  ok &= zin::screens::RenderImageScreens(folder);
  return ok ? 0 : 1;
}
