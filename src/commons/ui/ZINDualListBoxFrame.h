// Two lists side by side: the items of "All" are assigned to "This Record"
// with >, <, >> and <<. With DeleteVieworEditAlso an item whose text holds
// "edit" brings the item that reads the same with "view" along, and removing
// a "view" item takes its "edit" item back. UI thread only.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "rtl/StringList.h"

class QListWidget;
class QMenu;

namespace Ui {
class ZINDualListBoxFrame;
}  // namespace Ui

namespace zin {

class TZINDualListBoxFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TZINDualListBoxFrame(QWidget* parent = nullptr);
  ~TZINDualListBoxFrame() override;

  bool DeleteVieworEditAlso = true;
  rtl::TStringList AllItems() const;
  rtl::TStringList ThisRecordItems() const;
  // "All" gets the name part of every name=value line.
  void SetAllItems(const rtl::TStringList& value);
  // The lines are appended to "This Record" and taken out of "All".
  void SetThisRecordItems(const rtl::TStringList& value);
  void SetAllCodesCaption(const std::string& caption);
  void SetThisRecordCaption(const std::string& caption);

  void actAddButtonExecute();
  void actRemoveButtonExecute();
  void actAddAllExecute();
  void actRemoveAllExecute();
  void actUpdateUIExecute();

 private:
  // The first item of `list` contained in `text` or containing it; -1 when none.
  static int PairedItem(QListWidget* list, std::string& text);
  static void Move(QListWidget* from, int row, QListWidget* to);

  std::unique_ptr<Ui::ZINDualListBoxFrame> FUi;
  // The lists' context menus: "Add -->" on "All"; "Move Up", "Move Down", a
  // separator, "<-- Remove" and "Property" ("Property" does nothing here; it
  // is enabled with a selection in "This Record").
  QMenu* pmAll;
  QMenu* pmThisRecord;
};

}  // namespace zin
