/*
 * Tells a walk over a form which widgets to descend into, which children to visit and which
 * controls to leave out; the functions share no state.
 */
#include "commons/ui/ZinControlTree.h"

#include <QGroupBox>
#include <QStackedWidget>
#include <QTabWidget>

#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {

bool IsWalkedContainer(const QWidget* w) {
  // Exact class comparison for QWidget and QFrame: a cast would also accept their subclasses, such
  // as a QLabel, which is a QFrame.
  const QMetaObject* meta = w->metaObject();
  return w->isWindow() || meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
         qobject_cast<const TZINFrame*>(w) || qobject_cast<const QTabWidget*>(w) ||
         qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QGroupBox*>(w) ||
         qobject_cast<const TZinPanel*>(w);
}

QList<QWidget*> ChildControls(const QWidget* w) {
  QList<QWidget*> children;
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) children.push_back(child);
  return children;
}

bool ListedControl(const QList<QPointer<QWidget>>& list, const QWidget* w) {
  for (const QPointer<QWidget>& item : list)
    if (item == w) return true;
  return false;
}

}  // namespace zin
