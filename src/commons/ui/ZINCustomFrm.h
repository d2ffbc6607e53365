// The base of every form: a start-up step that runs once the window exists
// and the event queue turns (FormStartupAction, then FormUpdateUIAction), a
// minimum size equal to the design size, the application-wide date settings
// ("General" keys "Force4CharacterYear" and "BlankDate12301899") applied to
// all its date edits, and placing the form beside another control.
#pragma once

#include <QAction>
#include <QFlags>
#include <QWidget>

namespace zin {

enum class TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

class TZINCustomForm : public QWidget {
  Q_OBJECT

 public:
  explicit TZINCustomForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

  QAction* FormStartupAction() const { return FStartup; }
  QAction* FormUpdateUIAction() const { return FUpdateUI; }
  bool StartupDone() const { return FStartupDone; }

  // Descendants call this at the end of their construction, with their
  // controls built: sets the minimum size, posts the start-up step and
  // applies the date settings.
  virtual void FormCreate();
  // Places the form against the control (its owner when null): left of it,
  // right of it, level with its top or with its bottom, kept on the screen.
  void AlignAgainst(TAnchors anchors, QWidget* control = nullptr);

 private:
  void RunStartup();

  QAction* FStartup;
  QAction* FUpdateUI;
  bool FStartupDone = false;
};

}  // namespace zin
