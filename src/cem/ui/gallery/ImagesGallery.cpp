/*
 * Pictures the grave images page with a photograph and a document attached. Both files are made in
 * a temporary folder, the photograph painted by SaveSampleHeadstone, and two rows held only in
 * memory point at them. The folder must outlast the page, since it is deleted with its files when
 * RenderGraveImages returns.
 */
#include "cem/ui/gallery/ImagesGallery.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/ui/graves/QVMGWImageFrme.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

bool SaveSampleHeadstone(const QString& file) {
  QImage picture(480, 320, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 480, 200, QColor(170, 200, 235));
  painter.fillRect(0, 200, 480, 120, QColor(90, 140, 70));
  painter.setBrush(QColor(150, 150, 155));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(180, 90, 120, 160, 50, 50);
  painter.setPen(Qt::black);
  painter.drawText(QRect(180, 140, 120, 60), Qt::AlignCenter, "MARY PRICE\n1921 - 1998");
  // Painting has to end before the image is saved.
  painter.end();
  return picture.save(file, "JPG");
}

}  // namespace

bool RenderGraveImages(const QString& folder) {
  QTemporaryDir files;
  const std::string photo = (files.path() + "/headstone.jpg").toStdString();
  const std::string deed = (files.path() + "/deed.pdf").toStdString();
  if (!SaveSampleHeadstone(QString::fromStdString(photo))) return false;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the page
  // is filled.
  std::ofstream(deed) << "%PDF-1.4\n";
  // Rows outside the store, named by full path, so that no image folder is
  // needed.
  TCemimage rows(nullptr, TCEMimg::StaticClassInfo());
  const struct {
    // This reference is bound to the local path strings, which outlive the array.
    const std::string& file;
    const char* title;
    const char* caption;
  } kRows[] = {{photo, "headstone.jpg", "Headstone after cleaning, spring 2019"},
               {deed, "deed.pdf", "Scanned deed of 1961"}};
  for (const auto& sample : kRows) {
    // The cast relies on the collection having been created with the class info of TCEMimg.
    auto* row = static_cast<TCEMimg*>(rows.Add());
    row->SetImgtitle(sample.title);
    row->SetNewImgtitle(sample.title);
    row->SetImgcaption(sample.caption);
    row->SetImgfilename(sample.file);
  }
  TQVMGWImageFrame frame(nullptr, *CemStorage());
  frame.resize(900, 460);
  frame.DisplayData(&rows);
  return zin::screens::SaveWidget(frame, folder, "grave-images");
}

}  // namespace cem
