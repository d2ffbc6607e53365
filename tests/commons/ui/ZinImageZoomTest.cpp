/*
 * Checks how a picture is scaled, scrolled and painted in the zoom view, and how the full-screen
 * form's actions act on whichever of its two views is in use. The view must be shown before it is
 * measured, since sizes and offsets depend on the real viewport.
 */
#include "commons/ui/ZinImageZoom.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include "UITestSupport.h"
#include "commons/ui/ZinImageFullScreenFrm.h"
#include "commons/ui/ZinImageView.h"

namespace zin {
namespace {

// A single solid colour lets a test tell picture from background by one pixel.
QImage ZoomSamplePicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return image;
}

TEST(ZinImageZoomTest, LargePictureScrollsBothWaysUntilFitted) {
  TImageZoom zoom;
  zoom.resize(150, 100);
  // Shown, so that the viewport has its real size.
  zoom.show();
  zoom.SetScrollBar(true);
  zoom.SetPicture(ZoomSamplePicture(300, 200));
  EXPECT_EQ(zoom.TypeScrollBar(), TTypeScrollbar::tsBoth);
  EXPECT_EQ(zoom.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(zoom.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // Scrolling far past the end stops at the last source width of pixels.
  zoom.SetZoomOffset(QPoint(1000, 1000));
  const TScaleInfo info = zoom.ScaleInfo();
  // The scroll bars take up part of the 150 by 100 view, so the limit is worked out from the
  // reported source size, not from the widget's.
  EXPECT_EQ(zoom.ZoomOffset().x(), 300 - info.SrcSize.width());
  EXPECT_EQ(zoom.ZoomOffset().y(), 200 - info.SrcSize.height());

  zoom.Fit();
  // Both 150/300 and 100/200 give 50 %, which needs the full area that the hidden bars leave free.
  EXPECT_EQ(zoom.Zoom(), 50);
  EXPECT_TRUE(zoom.AutoFit());
  EXPECT_EQ(zoom.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(zoom.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(zoom.ZoomOffset(), QPoint(0, 0));
  // Choosing a zoom by hand ends automatic fitting.
  zoom.SetZoom(60);
  EXPECT_FALSE(zoom.AutoFit());
}

TEST(ZinImageZoomTest, SmallPictureDrawsAtFullSizeOnTheButtonFace) {
  TImageZoom zoom;
  zoom.resize(300, 300);
  zoom.show();
  zoom.SetScrollBar(true);
  zoom.SetPicture(ZoomSamplePicture(100, 100));
  const TScaleInfo info = zoom.ScaleInfo();
  EXPECT_EQ(zoom.TypeScrollBar(), TTypeScrollbar::tsNone);
  // The view has room for 300 by 300, but the picture is not enlarged to fill it.
  EXPECT_EQ(info.DestSize, QSize(100, 100));
  EXPECT_EQ(info.SrcSize, QSize(100, 100));
  const QImage shown = zoom.viewport()->grab().toImage();
  // The picture starts at the top left: were it centred, this pixel would show the background.
  EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::darkGreen));
  EXPECT_EQ(shown.pixelColor(200, 200), zoom.palette().color(QPalette::Button));
  // Control and picture coordinates map both ways at 100 %.
  EXPECT_EQ(zoom.Src2Pict(QPoint(40, 30)), QPoint(40, 30));
  EXPECT_EQ(zoom.Pict2Src(QPoint(40, 30)), QPoint(40, 30));
}

TEST(ZinImageZoomTest, FullScreenToolsZoomTheViewInUse) {
  TZinImageFullScreenForm form;
  form.resize(400, 300);
  form.SetImageToDisplay(ZoomSamplePicture(200, 100));
  TImageZoom* zoom = form.ZoomView();
  ASSERT_NE(zoom, nullptr);
  uitest::Action(form, "actZoomIn").trigger();
  EXPECT_EQ(zoom->Zoom(), 120);
  uitest::Action(form, "actFullSize").trigger();
  EXPECT_EQ(zoom->Zoom(), 100);
  // The zoom stops at 20 %: further steps change nothing.
  for (int i = 0; i < 6; ++i) uitest::Action(form, "actZoomOut").trigger();
  // Four steps of 20 lead from 100 to 20; the last two of the six have no effect.
  EXPECT_EQ(zoom->Zoom(), 20);

  form.SetCloseBtnCaption("  ");
  // A caption of blanks counts as none and gives the default text.
  EXPECT_EQ(form.CloseBtnCaption(), "Close Map");
  form.SetCloseBtnCaption("Close");
  EXPECT_EQ(uitest::Child<QPushButton>(form, "btnCloseMap").text(), "Close");

  form.SetUseGraphics32(true);
  // The zoom view is gone after the switch, so the pointer taken earlier is not used from here on.
  EXPECT_EQ(form.ZoomView(), nullptr);
  ASSERT_NE(form.ImageView(), nullptr);
  form.SetImageToDisplay(ZoomSamplePicture(200, 100));
  EXPECT_EQ(form.ImageView()->ScaleMode(), TZinImageView::TScaleMode::kOptimal);
  uitest::Action(form, "actFullSize").trigger();
  uitest::Action(form, "actZoomIn").trigger();
  // This view gives its scale as a factor, so one step up from full size is 1.2, not 120.
  EXPECT_DOUBLE_EQ(form.ImageView()->Scale(), 1.2);
}

}  // namespace
}  // namespace zin
