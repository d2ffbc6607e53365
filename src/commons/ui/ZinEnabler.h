// Switches a tree of controls between editable and read-only looks, and marks
// the controls of one form whose values differ from the same-named controls
// of another. It works on any widget through its Qt properties `readOnly`,
// `color`, `enabled`, `text`, `value` and `currencyValue`.
//
// Qt greys every child of a disabled widget, so containers (windows, panels,
// group boxes, plain frames and page controls) are ignored by default: only
// the controls inside them change. One global instance (`Enabler()`).
#pragma once

#include <QColor>
#include <QVector>

class QMetaObject;
class QWidget;

namespace zin {

class TEnabler {
 public:
  TEnabler();

  // true: editable look (window colour); false: read-only look (button-face
  // colour) for controls with `readOnly`, disabled for the others.
  void SetEnabled(QWidget* component, bool value);
  // Compares each control of the tree with the same-named control under
  // `target`, colours the target's controls and sets their editable state;
  // true when any value differs.
  bool CompareHiliteControls(QWidget* component, QWidget* target,
                             const QVector<QWidget*>& force_controls, bool edit_mode);

  void AddComponentClassToIgnore(const QMetaObject* meta);
  void RemoveComponentClassToIgnore(const QMetaObject* meta);
  void AddComponentToIgnore(QWidget* component);
  void RemoveComponentToIgnore(QWidget* component);
  void AddComponentToIgnoreForColor(QWidget* component);
  void RemoveComponentToIgnoreForColor(QWidget* component);
  void AddComponentsToForce(const QVector<QWidget*>* components) {
    FComponentsToForce = components;
  }
  void RemoveComponentsToForce(const QVector<QWidget*>* components);

  QColor TextDiffColor;
  QColor ForceColor;
  QColor DiffColor;

  bool IsIgnored(const QWidget* component) const;
  bool IsColorIgnored(const QWidget* component) const;

  // The colours of the editable and the read-only look.
  static QColor WindowColor();
  static QColor ButtonFaceColor();
  // The control's colour: its `color` property, else its palette's base colour.
  static QColor ColorOf(const QWidget* w);
  static void SetColorOf(QWidget* w, const QColor& color);

 private:
  QVector<const QMetaObject*> FComponentClassesToIgnore;
  QVector<const QMetaObject*> FComponentClassesToIgnoreForColor;
  QVector<QWidget*> FComponentsToIgnore;
  QVector<QWidget*> FComponentsToIgnoreForColor;
  const QVector<QWidget*>* FComponentsToForce = nullptr;
};

TEnabler& Enabler();

}  // namespace zin
