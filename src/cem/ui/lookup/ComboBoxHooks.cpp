/*
 * Attaches pop-up and key-release callbacks to a QComboBox and refills its items around the typed
 * text. The setters wrap a callback so that its errors are reported, then store it in a BoxHooks
 * object, an event filter on the box. The filter calls the stored callbacks as key and mouse
 * events arrive and lets the events pass on to the box.
 */
#include "cem/ui/lookup/ComboBoxHooks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinKeyedComboBox.h"

namespace cem {

namespace {

// Handlers run inside Qt's event handling, which no exception may leave:
// errors go to the application's handler (which ignores a silent abort).
ComboPopupHandler Guarded(ComboPopupHandler handler) {
  // An empty handler stays empty: once wrapped it would test as set, and the filter would try to
  // call it.
  if (!handler) return handler;
  return [handler = std::move(handler)](QComboBox* box) {
    try {
      handler(box);
    } catch (const std::exception& e) {
      zin::HandleApplicationException(e);
    }
  };
}

ComboKeyUpHandler Guarded(ComboKeyUpHandler handler) {
  if (!handler) return handler;
  return [handler = std::move(handler)](QComboBox* box, int key) {
    try {
      handler(box, key);
    } catch (const std::exception& e) {
      zin::HandleApplicationException(e);
    }
  };
}

class BoxHooks : public QObject {
 public:
  // The box is the parent, so it deletes the filter with itself; the object name is what Of
  // searches for.
  explicit BoxHooks(QComboBox* box) : QObject(box) {
    setObjectName(kName);
    box->installEventFilter(this);
  }
  static BoxHooks& Of(QComboBox* box) {
    auto* hooks = box->findChild<BoxHooks*>(kName, Qt::FindDirectChildrenOnly);
    return hooks != nullptr ? *hooks : *new BoxHooks(box);
  }

  ComboPopupHandler on_popup;
  ComboKeyUpHandler on_key_up;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box == nullptr) return false;
    switch (event->type()) {
      case QEvent::KeyRelease:
        if (on_key_up) on_key_up(box, static_cast<QKeyEvent*>(event)->key());
        break;
      case QEvent::KeyPress:
        if (on_popup && !box->view()->isVisible() && OpensList(*static_cast<QKeyEvent*>(event))) {
          RunPopup(box);
        }
        break;
      case QEvent::MouseButtonPress:
        // A press while the list is showing is left alone, so the rows are not replaced under an
        // open list.
        if (on_popup && !box->view()->isVisible() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          RunPopup(box);
        }
        break;
      default:
        break;
    }
    // False lets the box handle the event itself, so its list opens with the rows the handler has
    // just filled.
    return false;
  }

 private:
  static constexpr const char* kName = "cemComboBoxHooks";

  // F4 counts with or without modifiers; Up and Down count only with Alt, since alone they step
  // through the items.
  static bool OpensList(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F4) return true;
    return (key.modifiers() & Qt::AltModifier) &&
           (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up);
  }
  // A keyed box runs its own pop-up fill; the filter serves plain boxes.
  void RunPopup(QComboBox* box) {
    if (qobject_cast<zin::TZinKeyedComboBox*>(box) == nullptr) on_popup(box);
  }
};

}  // namespace

void SetComboPopupHandler(QComboBox* box, ComboPopupHandler handler) {
  if (box == nullptr) return;
  handler = Guarded(std::move(handler));
  // A keyed box calls OnInitPopup itself; RunPopup skips such boxes, so one opening does not run
  // the handler twice.
  if (auto* keyed = qobject_cast<zin::TZinKeyedComboBox*>(box)) {
    keyed->OnInitPopup = handler;
  }
  BoxHooks::Of(box).on_popup = std::move(handler);
}

void SetComboKeyUpHandler(QComboBox* box, ComboKeyUpHandler handler) {
  if (box == nullptr) return;
  BoxHooks::Of(box).on_key_up = Guarded(std::move(handler));
}

void ReplaceComboItems(QComboBox* box, const std::vector<std::pair<QString, QVariant>>& items) {
  if (box == nullptr) return;
  // Text and cursor are read first because clear() empties the edit.
  const QString text = box->currentText();
  const int cursor = box->lineEdit() != nullptr ? box->lineEdit()->cursorPosition() : 0;
  const QSignalBlocker block(box);
  box->clear();
  for (const auto& [item, data] : items) box->addItem(item, data);
  // Adding to an empty box can make the first item current, so the selection is dropped before the
  // typed text goes back.
  box->setCurrentIndex(-1);
  if (box->isEditable()) {
    box->setEditText(text);
    box->lineEdit()->setCursorPosition(cursor);
  }
}

}  // namespace cem
