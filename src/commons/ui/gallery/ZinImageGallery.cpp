// The image companions of the desktop framework: the full-screen view and
// the print, delete and scanner option dialogs (scripts/screens).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "commons/ui/ZinImageDialogs.h"
#include "commons/ui/ZinImageFullScreenFrm.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace zin::screens {

namespace {

// A stand-in photograph: sky, grass and a grey headstone.
QImage SampleHeadstone() {
  // The painter works on the pixels in place, so later calls cover earlier ones: sky and grass
  // first, then the stone, then its lettering.
  QImage picture(480, 320, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 480, 200, QColor(170, 200, 235));
  painter.fillRect(0, 200, 480, 120, QColor(90, 140, 70));
  painter.setBrush(QColor(150, 150, 155));
  // Without a pen the stone gets no outline. drawText paints with the pen, so a black one is set
  // again before the inscription.
  painter.setPen(Qt::NoPen);
  // The stone spans x 180 to 300, the middle of the 480 wide picture, and y 90 to 250, so its foot
  // overlaps the grass that starts at 200.
  painter.drawRoundedRect(180, 90, 120, 160, 50, 50);
  painter.setPen(Qt::black);
  painter.drawText(QRect(180, 140, 120, 60), Qt::AlignCenter, "MARY PRICE\n1921 - 1998");
  return picture;
}

}  // namespace

// Results are joined with &=, which evaluates its right side even after a failure, so one
// unwritable picture does not stop the rest.
bool RenderImageScreens(const QString& folder) {
  bool ok = true;
  TZinImageFullScreenForm full_screen;
  full_screen.setWindowState(Qt::WindowNoState);
  full_screen.resize(640, 420);
  full_screen.SetImageToDisplay(SampleHeadstone());
  full_screen.show();
  QApplication::processEvents();
  ok &= SavePicture(full_screen.grab(), folder, "image-full-screen");
  full_screen.hide();

  TZinImagePrintDialogForm print;
  print.SetStretch(true);
  ok &= SaveWidget(print, folder, "image-print-options");

  TZinImageDeleteDialogForm remove;
  remove.SetImageCaption("headstone.jpg");
  remove.SetFileName("/var/lib/kestal/images/cemeteries/oak/graves/A-1-2/headstone.jpg");
  ok &= SaveWidget(remove, folder, "image-delete-question");

  // The setter hands back the lister it replaces. The fixed names are put in before the dialog is
  // built and taken out after it is destroyed.
  const ScannerSourceLister previous = SetScannerSourceLister([] {
    return std::vector<std::string>{"Flatbed scanner (USB)", "Document feeder"};
  });
  {
    TZinScannerOptionsDialogForm scanner;
    ok &= SaveWidget(scanner, folder, "scanner-options");
  }
  SetScannerSourceLister(previous);
  return ok;
}

}  // namespace zin::screens
