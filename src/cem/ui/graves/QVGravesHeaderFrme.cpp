/*
 * Shows a grave in four value labels and an alert link, filled either from a list row or from
 * plain texts. The constructor keeps the captions, prepares the link and ends with an empty frame.
 * Mouse events on the link reach the frame through an event filter, which switches its underline,
 * while a click runs the host's sort handler and then asks the main window for the notes view.
 */
#include "cem/ui/graves/QVGravesHeaderFrme.h"

#include <QEvent>

#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinSetControlColors.h"
#include "rtl/SysUtils.h"
#include "ui_QVGravesHeaderFrme.h"

namespace cem {

TQVGravesHeaderFrame::TQVGravesHeaderFrame(QWidget* owner)
    : QFrame(owner), FUi(std::make_unique<Ui::QVGravesHeaderFrame>()) {
  FUi->setupUi(this);
  zin::ControlColors().SetStandardColors(this);
  // The captions are copied out of the labels that setupUi has just created, so these lines must
  // follow it.
  FOwnerName = rtl::Trim(FUi->lblOwnerName->text().toStdString());
  FStatus = FUi->lblStatus->text().toStdString();
  FOccName = FUi->lblOccupantName->text().toStdString();
  FLocation = FUi->lblLocation->text().toStdString();
  QFont bold = FUi->lblAlertText->font();
  bold.setBold(true);
  FUi->lblAlertText->setFont(bold);
  // The hover events go to the label, not to this frame, so the frame has to watch the label to
  // see them.
  FUi->lblAlertText->installEventFilter(this);
  connect(FUi->lblAlertText, &zin::TZinLinkLabel::clicked, this,
          &TQVGravesHeaderFrame::lblAlertTextClick);
  // Comes after SetStandardColors, which is applied to the whole frame, so that the link's red has
  // the last word.
  RefreshColor();
  ClearValues();
}

TQVGravesHeaderFrame::~TQVGravesHeaderFrame() = default;

void TQVGravesHeaderFrame::ClearValues() {
  FUi->lblOwnerNameFld->clear();
  FUi->lblStatusFld->clear();
  FUi->lblOccNameFld->clear();
  FUi->lblLocationFld->clear();
  FUi->lblAlertText->setVisible(false);
}

void TQVGravesHeaderFrame::DisplayData(const TQVListQvPlot* row) {
  // Clearing first means a null row leaves empty fields and a hidden link, with nothing left from
  // the grave shown before.
  ClearValues();
  if (row != nullptr) {
    FUi->lblOwnerNameFld->setText(QString::fromStdString(row->GetOwnernames()));
    FUi->lblStatusFld->setText(QString::fromStdString(row->GetStatusname()));
    FUi->lblOccNameFld->setText(QString::fromStdString(row->GetOccnames()));
    FUi->lblLocationFld->setText(QString::fromStdString(row->GetQvLocation()));
    FUi->lblAlertText->setVisible(row->GetAlert());
  }
  RefreshColor();
}

void TQVGravesHeaderFrame::DisplayData(const std::string& owner_name, const std::string& status,
                                       const std::string& occupant_name,
                                       const std::string& location) {
  // No clearing is needed here, since all four values and the link's visibility are set.
  FUi->lblOwnerNameFld->setText(QString::fromStdString(owner_name));
  FUi->lblStatusFld->setText(QString::fromStdString(status));
  FUi->lblOccNameFld->setText(QString::fromStdString(occupant_name));
  FUi->lblLocationFld->setText(QString::fromStdString(location));
  FUi->lblAlertText->setVisible(false);
}

void TQVGravesHeaderFrame::RefreshColor() {
  QPalette palette = FUi->lblAlertText->palette();
  // Both roles are set because Qt draws plain label text with WindowText and anchors in rich text
  // with Link.
  palette.setColor(QPalette::WindowText, Qt::red);
  palette.setColor(QPalette::Link, Qt::red);
  FUi->lblAlertText->setPalette(palette);
}

void TQVGravesHeaderFrame::lblAlertTextClick() {
  zin::HourglassCursor hourglass;
  // The handler runs before the switch, so the notes are already sorted when their view appears.
  // Without a handler the view still changes; without workspace views only the sort happens.
  if (FOnChangeNoteSort) FOnChangeNoteSort(this);
  if (IQVWorkspaceViews* views = WorkspaceViews()) views->SwitchToView(kNotesViewStep);
}

void TQVGravesHeaderFrame::lblAlertTextMouseEnter() {
  // The font is copied, changed and set back, because the label gives out its font read-only.
  QFont f = FUi->lblAlertText->font();
  f.setBold(true);
  f.setUnderline(true);
  FUi->lblAlertText->setFont(f);
}

void TQVGravesHeaderFrame::lblAlertTextMouseLeave() {
  QFont f = FUi->lblAlertText->font();
  f.setBold(true);
  f.setUnderline(false);
  FUi->lblAlertText->setFont(f);
}

bool TQVGravesHeaderFrame::eventFilter(QObject* watched, QEvent* event) {
  // The link label's own hover handling runs after this and only switches
  // the underline, which agrees with what is set here.
  if (watched == FUi->lblAlertText) {
    if (event->type() == QEvent::Enter) lblAlertTextMouseEnter();
    if (event->type() == QEvent::Leave) lblAlertTextMouseLeave();
  }
  // The event is passed on and not consumed here, so the label still gets its own enter and leave
  // handling.
  return QFrame::eventFilter(watched, event);
}

}  // namespace cem
