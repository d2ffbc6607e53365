// Walking a form's control tree the way the framework's mode, colour and
// position walks do: windows, frames, pages, panels and group boxes are
// containers whose children are visited; every other control is a leaf.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zin {

bool IsWalkedContainer(const QWidget* w);
// The direct child controls of `w`, without windows it owns.
QList<QWidget*> ChildControls(const QWidget* w);
// True when `w` is in a list of controls to leave alone.
bool ListedControl(const QList<QPointer<QWidget>>& list, const QWidget* w);

}  // namespace zin
