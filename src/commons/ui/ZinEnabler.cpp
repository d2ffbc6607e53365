/*
 * Walks a widget tree recursively to set an editable or read-only look, or to colour the controls
 * of a second tree by comparing values. Both walks pass over ignored widgets but still go on to
 * their children, and stop at child windows. Whether a control is made read-only or disabled, and
 * how its colour is set, depends on the Qt properties its class declares. The ignore lists and the
 * forced set belong to the TEnabler object, so with the shared instance a change by one caller
 * affects the others.
 */
#include "commons/ui/ZinEnabler.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"

namespace zin {

namespace {

// Finds properties declared by the class, not dynamic ones. That matters because setProperty with
// an undeclared name would quietly create a dynamic property with no effect on the control.
bool HasProperty(const QObject* o, const char* name) {
  return o->metaObject()->indexOfProperty(name) >= 0;
}

bool InheritsAny(const QWidget* w, const QVector<const QMetaObject*>& classes) {
  for (const QMetaObject* meta : classes) {
    if (w->metaObject()->inherits(meta)) return true;
  }
  return false;
}

// A plain container: exactly QWidget or QFrame (frames and layout holders).
bool IsPlainContainer(const QWidget* w) {
  // The exact comparison is needed: each widget inherits QWidget, and QLabel inherits QFrame, so
  // an inherits test would take real controls for containers.
  const QMetaObject* meta = w->metaObject();
  return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
         w->inherits("zin::TZINFrame");
}

// The value compared by CompareHiliteControls, or an invalid variant.
QVariant ComparedValue(const QWidget* w) {
  // The order decides: a control that declares both is compared by its currencyValue, not by its
  // text.
  for (const char* name : {"currencyValue", "text"}) {
    if (HasProperty(w, name)) return w->property(name);
  }
  // The Qt editors declare no `text` property, so their content is fetched through the class.
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return memo->toPlainText();
  if (auto* memo = qobject_cast<const QTextEdit*>(w)) return memo->toPlainText();
  if (HasProperty(w, "value")) return w->property("value");
  if (HasProperty(w, "selectedValue")) return w->property("selectedValue");
  if (auto* box = qobject_cast<const QAbstractButton*>(w)) return box->isChecked();
  return {};
}

void SetReadOnlyLook(QWidget* w, bool editable) {
  w->setProperty("readOnly", !editable);
  if (auto* group = qobject_cast<TZinRadioGroup*>(w)) group->SetGroupEnabled(editable);
}

}  // namespace

// The classes are matched with subclasses, so a form derived from QDialog is ignored too. The
// second list keeps its controls' colour but still lets them be switched.
TEnabler::TEnabler()
    : FComponentClassesToIgnore{&QMainWindow::staticMetaObject, &QDialog::staticMetaObject,
                                &TZinPanel::staticMetaObject,   &QGroupBox::staticMetaObject,
                                &QTabWidget::staticMetaObject,  &QStackedWidget::staticMetaObject,
                                &QScrollArea::staticMetaObject},
      FComponentClassesToIgnoreForColor{&QCheckBox::staticMetaObject, &QLabel::staticMetaObject,
                                        &QRadioButton::staticMetaObject,
                                        &TZinRadioGroup::staticMetaObject} {}

QColor TEnabler::WindowColor() { return QPalette().color(QPalette::Base); }
QColor TEnabler::ButtonFaceColor() { return QPalette().color(QPalette::Button); }

// Must choose between property and palette just as SetColorOf does, or a colour that was set would
// not be read back.
QColor TEnabler::ColorOf(const QWidget* w) {
  if (HasProperty(w, "color")) return w->property("color").value<QColor>();
  return w->palette().color(QPalette::Base);
}

void TEnabler::SetColorOf(QWidget* w, const QColor& color) {
  if (HasProperty(w, "color")) {
    w->setProperty("color", color);
    return;
  }
  QPalette p = w->palette();
  p.setColor(QPalette::Base, color);
  w->setPalette(p);
}

bool TEnabler::IsIgnored(const QWidget* component) const {
  // The const_cast only serves the lookup in a list of non-const pointers; the widget is not
  // changed.
  return InheritsAny(component, FComponentClassesToIgnore) || IsPlainContainer(component) ||
         component->isWindow() || FComponentsToIgnore.contains(const_cast<QWidget*>(component));
}

bool TEnabler::IsColorIgnored(const QWidget* component) const {
  return InheritsAny(component, FComponentClassesToIgnoreForColor) ||
         FComponentsToIgnoreForColor.contains(const_cast<QWidget*>(component));
}

void TEnabler::SetEnabled(QWidget* component, bool value) {
  if (!component) return;
  if (!IsIgnored(component)) {
    if (HasProperty(component, "readOnly")) {
      SetReadOnlyLook(component, value);
      QColor color = value ? WindowColor() : ButtonFaceColor();
      // A forced control gets ForceColor in both states, unless its colour is ignored.
      if (FComponentsToForce && FComponentsToForce->contains(component)) color = ForceColor;
      if (!IsColorIgnored(component)) SetColorOf(component, color);
      // A read-only control stays enabled, since a disabled Qt widget takes no mouse or keyboard
      // input and its text could not be selected or scrolled.
      component->setEnabled(true);
    } else {
      component->setEnabled(value);
    }
  }
  for (QObject* child : component->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) SetEnabled(w, value);
  }
}

bool TEnabler::CompareHiliteControls(QWidget* component, QWidget* target,
                                     const QVector<QWidget*>& force_controls, bool edit_mode) {
  bool result = false;
  // The name is the link between the two trees. An unnamed control is skipped, as a search with an
  // empty name could find an unrelated widget.
  if (!IsIgnored(component) && !component->objectName().isEmpty()) {
    auto* other = target->findChild<QWidget*>(component->objectName());
    if (other) {
      const QVariant a = ComparedValue(component);
      QColor color = ColorOf(other);
      // Without a comparable value the target keeps its colour and does not count as different,
      // but its editable state is still set below.
      if (a.isValid()) {
        if (a != ComparedValue(other)) {
          color = DiffColor;
          result = true;
        } else {
          color = edit_mode ? WindowColor() : ButtonFaceColor();
        }
      }
      // `force_controls` lists controls of the target tree. ForceColor covers DiffColor, yet a
      // difference found above still counts in the result.
      if (force_controls.contains(other)) color = ForceColor;
      if (color != ColorOf(other)) SetColorOf(other, color);
      if (HasProperty(other, "readOnly")) {
        SetReadOnlyLook(other, edit_mode);
        other->setEnabled(true);
      } else {
        other->setEnabled(edit_mode);
      }
    }
  }
  for (QObject* child : component->children()) {
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
      // The call comes before any look at `result`, so the walk goes on after the first difference
      // and the remaining controls are coloured too.
      if (CompareHiliteControls(w, target, force_controls, edit_mode)) result = true;
    }
  }
  return result;
}

void TEnabler::AddComponentClassToIgnore(const QMetaObject* meta) {
  FComponentClassesToIgnore.push_back(meta);
}

void TEnabler::RemoveComponentClassToIgnore(const QMetaObject* meta) {
  // Takes out one entry, so a class added twice needs two removals; the widget lists behave alike.
  FComponentClassesToIgnore.removeOne(meta);
}

void TEnabler::AddComponentToIgnore(QWidget* component) {
  // The pointer is kept without ownership. Remove it before the widget is destroyed, as a later
  // widget could get the same address and be ignored in its place.
  FComponentsToIgnore.push_back(component);
}

void TEnabler::RemoveComponentToIgnore(QWidget* component) {
  FComponentsToIgnore.removeOne(component);
}

void TEnabler::AddComponentToIgnoreForColor(QWidget* component) {
  FComponentsToIgnoreForColor.push_back(component);
}

void TEnabler::RemoveComponentToIgnoreForColor(QWidget* component) {
  FComponentsToIgnoreForColor.removeOne(component);
}

void TEnabler::RemoveComponentsToForce(const QVector<QWidget*>* components) {
  // The vector is borrowed, not copied, so its owner must keep it alive until this call. The
  // comparison prevents one caller from dropping a set that another has registered since.
  if (FComponentsToForce == components) FComponentsToForce = nullptr;
}

TEnabler& Enabler() {
  // Built on the first call and kept until the program ends.
  static TEnabler instance;
  return instance;
}

}  // namespace zin
