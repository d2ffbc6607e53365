// The base of the application's child forms hosted in the main window, and
// what such a form needs of that window.
//
// `IQVChildFormHost` is implemented by the main window: the size of the
// panel that hosts task forms and the list of open tool windows (lines are
// form class names, the window as the line's object; the list is the host's).
// A child form finds its host among its owner and the owner's parents when it
// is made (`FindChildFormHost`); a form made without one simply keeps its own
// size.
//
// `TQVChildForm` fits itself to the host's form panel when shown, unless it
// is shown as a tool window, and on closing leaves the tool-window list and
// is freed (only hidden while it is saving its state). UI thread only.
#pragma once

#include <QSize>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace rtl {
class TStringList;
}  // namespace rtl

namespace cem {

class IQVChildFormHost {
 public:
  virtual ~IQVChildFormHost() = default;
  // The size of the panel that hosts the task form.
  virtual QSize FormPanelSize() const = 0;
  // The open tool windows: class name, window as object (owned by the host).
  virtual rtl::TStringList& ToolWindows() = 0;
};

// The first of `widget` and its parents that is a child-form host; nullptr
// when none is.
IQVChildFormHost* FindChildFormHost(QWidget* widget);

// The class name a form is registered and listed under: its Qt class name
// without namespaces.
std::string FormClassNameOf(const QObject& form);

class TQVChildForm : public zin::TZINChildForm {
  Q_OBJECT

 public:
  // Takes its host from `owner` or the owner's parents.
  explicit TQVChildForm(QWidget* owner = nullptr, Qt::WindowFlags flags = Qt::Window);

  IQVChildFormHost* Host() const { return FHost; }
  // Replaces the host found at creation (borrowed; nullptr for none).
  void SetHost(IQVChildFormHost* host) { FHost = host; }

  // Takes the width and height of the host's form panel.
  void FitToHostPanel();
  virtual void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  IQVChildFormHost* FHost;
};

}  // namespace cem
