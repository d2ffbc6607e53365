/*
 * Shows one picture in a maximised window through one of two views placed in the same panel
 * layout: the TImageZoom made by the constructor, or the TZinImageView that SetUseGraphics32 puts
 * in its place. The actions and setters test the pointers to reach the view that exists. The swap
 * does not carry the picture over, so SetUseGraphics32 has to come before SetImageToDisplay and
 * the scrolling calls.
 */
#include "commons/ui/ZinImageFullScreenFrm.h"

#include <QAction>
#include <QPushButton>

#include "commons/ui/ZinImageView.h"
#include "commons/ui/ZinImageZoom.h"
#include "rtl/SysUtils.h"
#include "ui_ZinImageFullScreenFrm.h"

namespace zin {

namespace {
// The smallest zoom the tools go down to: below it the picture is a dot.
constexpr int kMinZoomPercent = 20;
// The same limit as kMinZoomPercent, as a factor for the image view; change the two together.
constexpr double kMinScale = 0.2;
}  // namespace

TZinImageFullScreenForm::TZinImageFullScreenForm(QWidget* parent)
    : TZinSecondaryForm(parent, Qt::Window), FUi(std::make_unique<Ui::ZinImageFullScreenForm>()) {
  FUi->setupUi(this);
  FormCreate();
  image = new TImageZoom(FUi->pnlImage);
  image->setObjectName("image");
  image->SetScrollBar(true);
  FUi->pnlImage->layout()->addWidget(image);
  connect(FUi->actZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(FUi->actZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
  // The lambda looks at img32 when it is triggered, not when it is connected, so it still works
  // after the view has been swapped.
  connect(FUi->actBestFit, &QAction::triggered, this, [this] {
    if (img32 != nullptr) {
      img32->SetScaleMode(TZinImageView::TScaleMode::kOptimal);
    } else {
      image->Fit();
    }
  });
  connect(FUi->actFullSize, &QAction::triggered, this, [this] {
    if (img32 != nullptr) {
      img32->SetScale(1.0);
    } else {
      image->SetZoom(100);
    }
  });
  connect(FUi->actClose, &QAction::triggered, this, &QWidget::close);
  connect(FUi->btnCloseMap, &QPushButton::clicked, FUi->actClose, &QAction::trigger);
}

TZinImageFullScreenForm::~TZinImageFullScreenForm() = default;

void TZinImageFullScreenForm::ZoomBy(int step) {
  if (img32 != nullptr) {
    // Steps from the scale now drawn, not from the last one set: a picture fitted at 0.5 goes to
    // 0.7 on the first Zoom In.
    const double scale = img32->EffectiveScale() + 0.2 * step;
    // A step below the limit is dropped, not clamped: 0.3 stays 0.3. The small tolerance lets a
    // result that rounding left just under 0.2 still count as 0.2.
    if (scale >= kMinScale - 1e-9) img32->SetScale(scale);
    return;
  }
  const int zoom = image->Zoom() + 20 * step;
  if (zoom >= kMinZoomPercent) image->SetZoom(zoom);
}

void TZinImageFullScreenForm::SetImageToDisplay(const QImage& value) {
  if (image != nullptr) image->SetPicture(value);
  if (img32 != nullptr) img32->SetBitmap(value);
}

// Acts only on the zoom control, whose offset counts picture pixels. The overload with two numbers
// acts only on the image view, whose scroll bars count pixels of the scaled picture.
void TZinImageFullScreenForm::ScrollTo(QPoint point) {
  if (image != nullptr) image->SetZoomOffset(point);
}

void TZinImageFullScreenForm::ScrollTo(int horizontal, int vertical) {
  if (img32 != nullptr) img32->ScrollTo(horizontal, vertical);
}

void TZinImageFullScreenForm::SetUseGraphics32(bool value) {
  FUseGraphics32 = value;
  // Deleting the widget also takes it out of the panel's layout. The pointer is cleared at once
  // because the other methods test it.
  delete image;
  image = nullptr;
  // A repeated call keeps the existing view and its picture.
  if (img32 == nullptr) {
    img32 = new TZinImageView(FUi->pnlImage);
    img32->setObjectName("img32");
    img32->SetScaleMode(TZinImageView::TScaleMode::kOptimal);
    FUi->pnlImage->layout()->addWidget(img32);
  }
}

std::string TZinImageFullScreenForm::CloseBtnCaption() const {
  return FUi->btnCloseMap->text().toStdString();
}

void TZinImageFullScreenForm::SetCloseBtnCaption(const std::string& value) {
  if (rtl::Trim(value).empty()) return;
  FUi->btnCloseMap->setText(QString::fromStdString(value));
}

void TZinImageFullScreenForm::showEvent(QShowEvent* event) {
  TZinSecondaryForm::showEvent(event);
  // Or-ing the flag in keeps the other window state flags.
  setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace zin
