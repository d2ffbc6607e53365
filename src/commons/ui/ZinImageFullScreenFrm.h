// The "Full Screen View" window: one picture, maximised, with Zoom In, Zoom
// Out, Best Fit and Full Size and a close button. It shows the picture in a
// zoom control (TImageZoom) or, after SetUseGraphics32(true), in the image
// view that the image frames use. The form owns its copy of the picture.
// UI thread only.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class ZinImageFullScreenForm;
}  // namespace Ui

namespace zin {

class TImageZoom;
class TZinImageView;

class TZinImageFullScreenForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinImageFullScreenForm(QWidget* parent = nullptr);
  ~TZinImageFullScreenForm() override;

  // Into whichever view the form has.
  void SetImageToDisplay(const QImage& value);
  void ScrollTo(QPoint point);
  void ScrollTo(int horizontal, int vertical);
  bool UseGraphics32() const { return FUseGraphics32; }
  // Replaces the zoom control by an empty image view in the optimal mode.
  void SetUseGraphics32(bool value);
  std::string CloseBtnCaption() const;
  // A blank caption changes nothing.
  void SetCloseBtnCaption(const std::string& value);

  // The view in use (exactly one is not null).
  TImageZoom* ZoomView() const { return image; }
  TZinImageView* ImageView() const { return img32; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ZoomBy(int step);

  std::unique_ptr<Ui::ZinImageFullScreenForm> FUi;
  TImageZoom* image = nullptr;
  TZinImageView* img32 = nullptr;
  bool FUseGraphics32 = false;
};

}  // namespace zin
