// The owners and contacts lists: people chosen from the address book, which
// can be long. An incremental combo holds every contact below 100 of them
// and otherwise reads them while the person types (QVComboContactsList.h);
// an owners grid column holds every contact below 200 and otherwise reads
// 200 when its list opens and more as the person types. A typed name that
// is no one's can be added on the spot as a new person (QVNewPersonEntry.h),
// whose address and phone then fill the other cells of the grid row.
//
// Five global instances share this class: `ComboOwners()` (the owners grid),
// `ComboOwnersContact()`, `ComboOwnersNoValidate()` (no checks, no adding),
// `ComboOwnersReserved()` (the reserved-for grid) and
// `ComboOwnersCaretakers()`; all react to the table event "qv_contacts".
// Borrows the controls it configures. Reads the store it was last given,
// and gives it to the filler, check and adder it installs in a combo;
// database errors propagate; a cancelled add clears the text and ends in a
// silent abort (rtl::EAbort). UI thread only.
//
// In a grid a row takes a person only when one is chosen: an item picked
// from the list (a click or Enter) or a cell value that is exactly a
// person's name; typing alone fills nothing. The person's name goes into the
// name cell with the rest of the row. Adding a person opens one record
// dialog at a time: while it is open the cell's editor may end (it loses the
// focus to the dialog), so the editor is only ever held by a guarded
// pointer and the row is kept by its model index; the cell's own check,
// asked while the dialog is open, writes nothing.
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <string>
#include <vector>

#include "cem/ui/lookup/LookupComboConfigure.h"
#include "commons/ui/ZinComboList.h"

class QComboBox;

namespace zin {
class GridComboColumn;
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

class TCEMContact;
struct TContactListRow;

// The item counts of the successive fills while typing.
class TDropDownCountHistory {
 public:
  void Add(int count) { FCounts.push_back(count); }
  void Clear() { FCounts.clear(); }
  int Count() const { return static_cast<int>(FCounts.size()); }
  // At least two counts and the last two equal: typing more finds no more.
  bool LastTwoTheSame() const;

 private:
  std::vector<int> FCounts;
};

// Refuses a typed owner that is neither an entry of the combo nor the exact
// sort name of a contact of the store's working cache.
class TQVComboValidateContacts : public zin::TZinComboValidate, public LookupStore {
 public:
  std::string GetMessage() override;
  bool IsValidValue(zin::TCustomIncCombo* combo, const std::string& typed_text) override;
};

// Adds a typed owner who is not in the address book, after asking.
class TQVComboAddContacts : public zin::TZinComboAdd, public LookupStore {
 public:
  bool AddItem(zin::TCustomIncCombo* combo, const std::string& typed_text, int& new_key) override;
  // Also a name that some contact already has (last, first, suffix, title).
  bool IsExcludedText(zin::TCustomIncCombo* combo, const std::string& typed_text) override;
};

class TQVComboConfigureOwners : public LookupComboConfigure {
 public:
  static constexpr int kIncThreshold = 100;
  static constexpr int kGridThreshold = 200;

  TQVComboConfigureOwners();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(zin::TCustomIncCombo* combo) override;
  // Sort names and ids of every contact; the count is forgotten.
  void Configure(zin::TZinListBoxFilterFrame* frame);
  void Configure(zin::GridComboColumn* column);
  void Reload(zin::GridComboColumn* column) { Configure(column); }
  // Counts the contacts.
  void LoadConfiguration() override;

  bool Validate() const { return FValidate; }
  void SetValidate(bool value) { FValidate = value; }
  bool AllowNew() const { return FAllowNew; }
  void SetAllowNew(bool value) { FAllowNew = value; }
  bool DOContact() const { return FDOContact; }
  void SetDOContact(bool value) { FDOContact = value; }
  bool DoForReserved() const { return FDoForReserved; }
  void SetDoForReserved(bool value) { FDoForReserved = value; }
  bool DoForCaretakers() const { return FDoForCaretakers; }
  void SetDoForCaretakers(bool value) { FDoForCaretakers = value; }
  // While on, choosing a person does not write into the grid row.
  bool IgnoreRefresh() const { return FIgnoreRefresh; }
  void SetIgnoreRefresh(bool value) { FIgnoreRefresh = value; }
  zin::GridComboColumn* GridColumn() const { return FGridColumn; }
  const std::string& NewlyEnteredName() const { return FNewlyEnteredName; }

  // The owner check of a grid cell (never refuses; it may add a person;
  // a declined add ends in a silent abort).
  void DoOnValidateEvent(std::string& display_value, std::string& error_text, bool& error);
  // The grid column's check of a cell value: DoOnValidateEvent with a
  // declined add turned into a refused value (`error`) rather than an abort,
  // so that nothing escapes into the grid's event handling; while a record
  // dialog is open, every value is refused. For a form whose own check
  // replaces the column's too.
  void ValidateCell(std::string& display_value, std::string& error_text, bool& error);

 private:
  // The editor of a cell of the grid column opens.
  void InitEditor(QComboBox* editor);
  // Replaces the column's items (and the open editor's) by `rows`.
  void SetGridItems(const std::vector<TContactListRow>& rows);
  void PopupFill(QComboBox* editor);
  void FillWhileTyping(QComboBox* editor);
  // An item of the open list was chosen.
  void CloseUp(const QPointer<QComboBox>& editor);
  // Adds a person for the typed text `text` (or "<Add New>") to the row of
  // `cell`; see the source.
  void AddPerson(const QPointer<QComboBox>& editor, const QPersistentModelIndex& cell,
                 const std::string& text);
  // The cell of the grid column being edited (invalid when none).
  QPersistentModelIndex CurrentCell() const;
  // Fills the row of `cell` from the contact, its name cell too.
  void FillGridRow(const TCEMContact* contact, bool is_new, const QPersistentModelIndex& cell);
  std::string AddType() const;
  void ForgetNewlyEntered();

  zin::GridComboColumn* FGridColumn = nullptr;
  QPointer<QComboBox> FEditor;
  // A person is being added: a record dialog is open.
  bool FAdding = false;
  std::vector<int> FGridKeys;
  bool FValidate = true;
  bool FAllowNew = true;
  bool FDOContact = false;
  bool FDoForReserved = false;
  bool FDoForCaretakers = false;
  bool FIgnoreRefresh = false;
  std::string FNewlyEnteredName;
  std::string FNewlyEnteredAddr;
  std::string FNewlyEnteredCitySTZip;
  bool FFirstTimeLoaded = false;
  TDropDownCountHistory FLastDropdownCountHistory;
  int FLastSearchTextLength = 0;
  int FLastEditTextLength = 0;
};

TQVComboConfigureOwners& ComboOwners();
TQVComboConfigureOwners& ComboOwnersContact();
TQVComboConfigureOwners& ComboOwnersNoValidate();
TQVComboConfigureOwners& ComboOwnersReserved();
TQVComboConfigureOwners& ComboOwnersCaretakers();
TQVComboValidateContacts& ComboValidateContacts();
TQVComboAddContacts& ComboAddContacts();

}  // namespace cem
