// The check-list filter frame: the choice between all items and only some of
// them. Two radio buttons, "All" and "Selected", over a multi-select list
// whose rows each carry a hidden key value (a code or a record id). Hosts
// fill the rows (usually through a lookup-list configuration), read the
// choice as one text of keys or row texts joined by `SepChar` (each value
// an SQL string literal while `AddQuote` is on) for search criteria and
// saved filters, and restore a choice from such a text.
//
// The frame owns its row keys and the lists it hands out from
// SelectedItemsList and SelectedKeysList (rebuilt at each call; callers
// borrow them). Nothing here raises. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINFrme.h"
#include "rtl/StringList.h"

class QObject;

namespace Ui {
class ZinListBoxFilterFrame;
}  // namespace Ui

namespace zin {

class TZinListBoxFilterFrame : public TZINFrame {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  // "All" checked, no rows, AddQuote on, SepChar ",".
  explicit TZinListBoxFilterFrame(QWidget* parent = nullptr);
  ~TZinListBoxFilterFrame() override;
  TZinListBoxFilterFrame(const TZinListBoxFilterFrame&) = delete;
  TZinListBoxFilterFrame& operator=(const TZinListBoxFilterFrame&) = delete;

  bool AddQuote() const { return FAddQuote; }
  void SetAddQuote(bool value) { FAddQuote = value; }
  // On restore every character of it separates.
  const std::string& SepChar() const { return FSepChar; }
  void SetSepChar(std::string value) { FSepChar = std::move(value); }
  // While set, choosing a radio button keeps the list's selection.
  bool RestoringFilter() const { return FRestoringFilter; }
  void SetRestoringFilter(bool value) { FRestoringFilter = value; }
  // Fired on a radio-button or list click, before the frame reacts.
  void SetOnSelected(TNotifyEvent handler) { FOnSelected = std::move(handler); }

  // "Selected" is checked.
  bool DoSelected() const { return SelectedChecked(); }
  // Checks "Selected" (true) or "All" (false), then runs the radio-button
  // handler with no sender.
  void SetDoSelected(bool value);
  bool SelectedChecked() const;
  // The radio buttons' captions, for hosts that name what is chosen.
  void SetAllCaption(const std::string& caption);
  void SetSelectedCaption(const std::string& caption);

  // The row texts; writing replaces the rows by a copy (keys stay).
  rtl::TStringList ListItems() const;
  void SetListItems(const rtl::TStringList& items);
  // The row keys, parallel to the rows; writing replaces them by a copy.
  const rtl::TStringList& ListKeyValues() const { return FListBoxKeyValues; }
  void SetListKeyValues(const rtl::TStringList& keys);

  // The selected rows' texts or keys in row order, joined by SepChar, each
  // an SQL string literal while AddQuote is on; empty when none is selected.
  std::string SelectedItems() const;
  std::string SelectedItemsNoQuote();
  std::string SelectedKeyValues() const;
  // Restores a choice: a blank text checks "All" (SetInitialStates);
  // otherwise every row whose key equals one of the text's items (single
  // quotes ignored while AddQuote is on) is selected as well and "Selected"
  // checked. Rows that match nothing keep their state.
  void SetSelectedKeyValues(const std::string& value);
  // The selected rows' texts / keys; the lists belong to the frame and are
  // rebuilt at each call.
  const rtl::TStringList& SelectedItemsList();
  const rtl::TStringList& SelectedKeysList();
  // Selects the rows with these texts / keys, as SetSelectedKeyValues does.
  void SetSelectedItemsList(const rtl::TStringList& items);
  void SetSelectedKeysList(const rtl::TStringList& keys);

  // Empties the rows, the keys and both selected lists.
  void Clear();
  void AddItemValuePair(const std::string& item, const std::string& value);
  // Checks "All" and runs the radio-button handler (sender the frame).
  void SetInitialStates();
  // Checks "Selected", then selects every row.
  void SelectAll();
  // Unselects every row; the radio buttons stay.
  void UncheckAll();

  // The handlers of the radio buttons and of the list.
  void rbSelAllClick(QObject* sender);
  void lbItemsClick(QObject* sender);

 private:
  std::string JoinSelected(bool keys) const;
  // Selects the rows whose key (or text) matches an item of `value`.
  void Restore(const std::string& value, bool by_text);

  std::unique_ptr<Ui::ZinListBoxFilterFrame> FUi;
  rtl::TStringList FListBoxKeyValues;
  rtl::TStringList FSelectedItemsList;
  rtl::TStringList FSelectedKeysList;
  bool FAddQuote = true;
  std::string FSepChar = ",";
  bool FRestoringFilter = false;
  TNotifyEvent FOnSelected;
};

}  // namespace zin
