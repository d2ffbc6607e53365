#pragma once
// Writing the screenshot programs' pictures: one PNG per window, named after
// what it shows, its path printed so that scripts/screens can list them.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace zin::screens {

// Writes `picture` as <folder>/<name>.png; false (with a message naming the
// program) when it cannot be written.
inline bool SavePicture(const QPixmap& picture, const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name + ".png");
  if (!picture.save(path)) {
    std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(QApplication::applicationName()),
                 qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

enum class Showing { ShowAndHide, AsItIs };

// Pictures `widget` once pending events have run; by default it is shown for
// the picture and hidden again.
inline bool SaveWidget(QWidget& widget, const QString& folder, const QString& name,
                       Showing showing = Showing::ShowAndHide) {
  if (showing == Showing::ShowAndHide) widget.show();
  QApplication::processEvents();
  const bool saved = SavePicture(widget.grab(), folder, name);
  if (showing == Showing::ShowAndHide) widget.hide();
  return saved;
}

}  // namespace zin::screens
