// The collapsible header of a browse/edit form: a header button with a
// caption, above a content area that hosts the list form. Clicking the header
// (or its Alt shortcut) toggles it; `WithinClick` tells the handlers a
// person's click from a collapse made by code. UI thread only.
#pragma once

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>

namespace zin {

class TZINRollout : public QWidget {
  Q_OBJECT
 public:
  explicit TZINRollout(QWidget* parent = nullptr);

  bool Collapsed() const { return FCollapsed; }
  // Expands or collapses; the handlers run when the state changes.
  void SetCollapsed(bool value);
  void Expand() { SetCollapsed(false); }
  void Collapse() { SetCollapsed(true); }
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  // The header's text while the roll-out is disabled; empty shows Caption.
  const std::string& DisabledCaption() const { return FDisabledCaption; }
  void SetDisabledCaption(const std::string& caption);
  // The height of the header alone (collapsed) and of the whole (expanded).
  void SetCollapseHeight(int value);
  int CollapseHeight() const { return FCollapseHeight; }
  // The most height the roll-out takes while expanded (0: no limit).
  void SetExpandHeight(int value);
  int ExpandHeight() const { return FExpandHeight; }
  // True only while the header's own click runs.
  bool WithinClick() const { return FWithinClick; }
  QWidget* Content() const { return FContent; }
  QPushButton* Header() const { return FHeader; }
  // The content's parent for a hosted form.
  void SetContentWidget(QWidget* widget);

  std::function<void()> OnExpand;
  std::function<void()> OnCollapse;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowCaption();
  void HeaderClick();
  void ApplyExpandHeight();

  QPushButton* FHeader;
  QWidget* FContent;
  QVBoxLayout* FContentLayout;
  // Collapsed until the first Expand shows the hosted form.
  bool FCollapsed = true;
  bool FWithinClick = false;
  std::string FCaption;
  std::string FDisabledCaption;
  int FCollapseHeight = 22;
  int FExpandHeight = 0;
};

}  // namespace zin
