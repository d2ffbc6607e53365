/*
 * Offers the contacts as owner names in incremental combos, filter frames and a grid column, and
 * adds persons who are not there yet. Small lists are loaded whole; from a threshold up, rows are
 * read on demand, in the grid by PopupFill and FillWhileTyping. A chosen or typed cell value
 * passes through DoOnValidateEvent, which copies the contact into the grid row with FillGridRow or
 * hands the name to AddPerson. FAdding blocks that path while a person is being added, and
 * FGridKeys runs parallel to the column's items. A store must be given before any Configure.
 */
#include "cem/ui/lookup/QVComboOwners.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboOwnersSql.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/ui/lookup/ComboBoxHooks.h"
#include "cem/ui/lookup/LookupRecipes.h"
#include "cem/ui/lookup/QVComboContactsList.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Marks a combo whose NewItemRequested signal is already connected, so that configuring it again
// does not connect a second handler.
constexpr const char* kNewItemHandlerProperty = "ownersAcceptsNewItem";

std::string UpperTrim(const std::string& text) { return rtl::AnsiUpperCase(rtl::Trim(text)); }

// Case and outer blanks do not matter: " <add new> " counts as the add entry too.
bool IsAddNew(const std::string& text) { return UpperTrim(text) == "<ADD NEW>"; }

// EAbort is the exception that ends an action without a message; ValidateCell catches it for the
// grid.
[[noreturn]] void SilentAbort() { throw rtl::EAbort(""); }

// The id an editor item carries; -1 when it carries none.
int ItemId(const QComboBox* box, int index) {
  bool ok = false;
  const int id = box->itemData(index, Qt::UserRole).toInt(&ok);
  return ok ? id : -1;
}

// The sort name, then the cached contact's address and city line, in three
// columns (the drop-down of the owners grid).
class OwnerItemPainter : public QStyledItemDelegate {
 public:
  OwnerItemPainter(const LookupStore& lookup, QObject* parent)
      : QStyledItemDelegate(parent), lookup_(lookup) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString name = opt.text.trimmed();
    // The style draws only the background and selection here. With the text left in, it would
    // paint the name under the three columns.
    opt.text.clear();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect r = option.rect;
    painter->save();
    painter->setPen(opt.palette.color(
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const auto draw = [&](int left, int right, const QString& text) {
      // Skips a column that a narrow drop-down leaves no room for.
      if (right <= left) return;
      const QRect cell(left, r.top(), right - left, r.height());
      painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                        painter->fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    };
    // Pixel offsets from the item's left edge: the name takes 3 to 195, the address 203 to 348,
    // and the city line runs from 353 to the right edge. Longer text is elided.
    draw(r.left() + 3, r.left() + 195, name);
    bool ok = false;
    const int id = index.data(Qt::UserRole).toInt(&ok);
    // An item without a numeric id, or whose contact is not found, shows its name alone. The
    // lookup runs on every repaint of an item.
    if (const TCEMContact* contact = ok ? TCEMContact::FindByPK(lookup_.Store(), id) : nullptr) {
      draw(r.left() + 203, r.left() + 348,
           QString::fromStdString(rtl::Trim(contact->GetAddress1Str())));
      draw(r.left() + 353, r.right(), QString::fromStdString(rtl::Trim(contact->GetCitySTZip())));
    }
    painter->restore();
  }

 private:
  // The configuration of the grid column, which outlives its editors.
  const LookupStore& lookup_;
};

// The text before the cursor; the whole text when the cursor is at the start.
std::string TextUpToCursor(const QComboBox* box) {
  const QLineEdit* edit = box->lineEdit();
  if (edit == nullptr) return box->currentText().toStdString();
  const int position = edit->cursorPosition();
  // For "Smith" with the cursor after the "i" this gives "Smi"; with the cursor at 0 it gives
  // "Smith".
  return (position > 0 ? edit->text().left(position) : edit->text()).toStdString();
}

void SetCell(QAbstractItemModel* model, int row, int column, const std::string& text) {
  // A grid with fewer columns simply goes without the value.
  if (column >= model->columnCount()) return;
  model->setData(model->index(row, column), QString::fromStdString(text), Qt::EditRole);
}

bool HoldsNumber(QAbstractItemModel* model, int row, int column) {
  if (column >= model->columnCount()) return false;
  bool ok = false;
  // An empty cell or other text is no number, but "0" is one.
  model->data(model->index(row, column)).toString().trimmed().toInt(&ok);
  return ok;
}

}  // namespace

// ---- history, validation, adding in the incremental combo

bool TDropDownCountHistory::LastTwoTheSame() const {
  // Two equal counts in a row mean that the last longer text did not narrow the list;
  // FillWhileTyping then stops reading.
  return FCounts.size() >= 2 && FCounts[FCounts.size() - 1] == FCounts[FCounts.size() - 2];
}

std::string TQVComboValidateContacts::GetMessage() {
  return "The Owner name you entered is not valid.\r\rPlease enter or select an owner name from "
         "the drop down list.";
}

bool TQVComboValidateContacts::IsValidValue(zin::TCustomIncCombo* combo,
                                            const std::string& typed_text) {
  // The combo's own check comes first. The cache then also admits a contact that the combo does
  // not list, but only when its sort name equals the typed text exactly, case included.
  if (zin::TZinComboValidate::IsValidValue(combo, typed_text)) return true;
  TQvContacts* cache = QvContactsCache(Store());
  if (cache == nullptr) return false;
  for (int i = 0; i < cache->Count(); ++i) {
    const auto* contact = dynamic_cast<const TCEMContact*>(cache->GetItem(i));
    if (contact != nullptr && contact->GetSortName() == typed_text) return true;
  }
  return false;
}

// Answers true when a contact with the typed name already exists, by looking in the database for
// the parts the name splits into.
bool TQVComboAddContacts::IsExcludedText(zin::TCustomIncCombo* combo,
                                         const std::string& typed_text) {
  if (zin::TZinComboAdd::IsExcludedText(combo, typed_text)) return true;
  std::string first, suffix, last, title;
  TQVNameAddrParserExec::SplitFullName(typed_text, first, suffix, last, title);
  // The full-name split gives first and middle together; the middle name
  // takes no part.
  first = first.substr(0, first.find(' '));
  std::string where;
  // Only the parts present are compared. Last name "Smith" and first name "John" give a condition
  // on Last_Name_Upper with SMITH and one on First_Name_Upper with JOHN, joined by "and"; suffix
  // and title are left out.
  for (const auto& [column, part] :
       {std::pair{"Last_Name_Upper = ", last}, std::pair{"First_Name_Upper = ", first},
        std::pair{"Suffix_Upper = ", suffix}, std::pair{"TItle_Upper = ", title}}) {
    const std::string value = UpperTrim(part);
    if (value.empty()) continue;
    if (!where.empty()) where += " and ";
    where += column + zin::SqlQuote(value);
  }
  // Text that yields no name part excludes nothing; an empty condition must not reach the query,
  // where it would restrict nothing.
  if (where.empty()) return false;
  TQvContacts* found =
      TQvContacts_ByCreateFirstPage(Store(), kAllRows, where, "Last_Name_Upper, First_Name_Upper");
  return found != nullptr && found->Count() > 0;
}

// Asks first, then opens the entry dialog. A No or a cancelled dialog returns false with `new_key`
// untouched and nothing created.
bool TQVComboAddContacts::AddItem(zin::TCustomIncCombo* combo, const std::string& typed_text,
                                  int& new_key) {
  const bool add_entry = IsAddNew(typed_text);
  const std::string question =
      add_entry ? std::string("Add new owner") : "Add new owner \"" + typed_text + "\" ?";
  if (zin::ShowMessageDialog(question, zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) != zin::mrYes) {
    return false;
  }
  // The add entry opens an empty form; typed text is passed on so that it need not be entered
  // again.
  const auto data =
      NewPersonEntry().EnterNewPerson("New Owner Record", add_entry ? std::string() : typed_text);
  if (!data) return false;
  TCEMContact& contact = CreateContactFromEntry(Store(), *data);
  new_key = contact.GetContactId();
  if (auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo)) {
    // The value carries name, address and city line separated by semicolons, the three columns
    // that ColWidths lays out in the combo's list.
    list_combo->AddItemValueObjectPair(
        contact.GetSortName() + ";" + contact.GetAddress1Str() + ";" + contact.GetCitySTZip(),
        std::to_string(new_key), std::make_unique<zin::combo::TInteger>(new_key));
  }
  combo->SetComboText(QString::fromStdString(contact.GetSortName()));
  return true;
}

// ---- the configuration

TQVComboConfigureOwners::TQVComboConfigureOwners()
    : LookupComboConfigure(table_events::kQvContacts) {}

// The count decides whether a list is loaded whole or read on demand, so it must be current before
// the thresholds are compared.
void TQVComboConfigureOwners::LoadConfiguration() {
  zin::TZinComboConfigure::LoadConfiguration();
  SetRecordCount(CountContacts(Store()));
}

void TQVComboConfigureOwners::Configure(zin::TCustomIncCombo* combo) {
  zin::TZinComboConfigure::Configure(combo);
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (inc == nullptr) return;
  inc->SetAutoDropDown(zin::TAutoDropDown::adChanged);
  // The filler reads the Tag: 1 asks for the add entry.
  inc->setProperty("Tag", FAllowNew ? 1 : 0);
  zin::TListBoxOptions& options = inc->DropDownOptions();
  options.Titles = false;
  options.TitleText.clear();
  options.ColWidths = "40;25;25";
  options.Width = 550;
  // From kIncThreshold contacts up, the shared filler supplies the rows; it is given this
  // instance's store first. Below that, the filler is removed, in case an earlier Configure set
  // it, and all rows go into the combo.
  if (RecordCount() >= kIncThreshold) {
    ComboListContacts().SetStore(&Store());
    inc->SetZinComboList(&ComboListContacts());
  } else {
    inc->SetZinComboList(nullptr);
    inc->BeginUpdate();
    inc->Clear();
    rtl::TStringList items;
    for (const TContactListRow& row : ReadContactsFromStore(Store(), FAllowNew)) {
      items.Add(row.Value);
      // Keys and items are appended in the same loop, so position n of one belongs to position n
      // of the other.
      inc->KeyValues().Add(std::to_string(row.Id));
    }
    inc->SetItems(items);
    inc->EndUpdate();
  }
  inc->SetSorted(false);
  inc->SetStyle(FAllowNew ? zin::TComboStyle::csIncSearchEdit : zin::TComboStyle::csIncSearch);
  inc->SetCanBeBlank(true);
  // Both helpers are taken off first and put back only as the flags ask, so nothing stays from a
  // Configure by an instance with other flags.
  inc->SetZinComboAdd(nullptr);
  inc->SetZinComboValidate(nullptr);
  if (FAllowNew) {
    // Configure may run many times on one combo; the property keeps it at one connection.
    if (!inc->property(kNewItemHandlerProperty).toBool()) {
      QObject::connect(inc, &zin::TCustomIncListBoxCombo::NewItemRequested, inc,
                       [](zin::TCustomIncListBoxCombo* sender) { sender->SetAcceptNewItem(true); });
      inc->setProperty(kNewItemHandlerProperty, true);
    }
    ComboAddContacts().SetStore(&Store());
    inc->SetZinComboAdd(&ComboAddContacts());
  }
  if (FValidate) {
    ComboValidateContacts().SetStore(&Store());
    inc->SetZinComboValidate(&ComboValidateContacts());
  }
}

// Lists plain sort names with their ids as keys, and never the add entry, since a filter can only
// choose among existing contacts.
void TQVComboConfigureOwners::Configure(zin::TZinListBoxFilterFrame* frame) {
  FillFilterFrame(frame, [this](rtl::TStringList* items, rtl::TStringList* keys) {
    if (items != nullptr) items->Clear();
    if (keys != nullptr) keys->Clear();
    for (const TContactListRow& row : ReadContactsFromStore(Store(), false)) {
      if (items != nullptr) items->Add(row.SortName);
      if (keys != nullptr) keys->Add(std::to_string(row.Id));
    }
  });
  ResetRecordCount();
}

void TQVComboConfigureOwners::Configure(zin::GridComboColumn* column) {
  if (column == nullptr) return;
  // Must be set before SetGridItems, which returns at once without a column.
  FGridColumn = column;
  // The old count is dropped before it is read again, so that the choice below rests on the
  // present number of contacts.
  ResetRecordCount();
  LoadConfiguration();
  column->SetDropDownAutoWidth(false);
  column->SetDropDownWidth(500);
  column->SetDropDownSizeable(false);
  FFirstTimeLoaded = false;
  // A long list starts empty and is filled when the drop-down opens or text is typed; a short one
  // is read here once.
  if (RecordCount() >= kGridThreshold) {
    SetGridItems({});
  } else {
    SetGridItems(ReadContactsFromView(Store(), "", 0, FAllowNew));
  }
  column->SetDropDownListStyle(zin::TDropDownListStyle::lsEditList);
  column->SetImmediatePopup(true);
  column->SetOnInitEditor([this](QComboBox* editor) { InitEditor(editor); });
  if (FValidate) {
    column->SetOnValidate([this](std::string& display_value, std::string& error_text, bool& error) {
      ValidateCell(display_value, error_text, error);
    });
  } else {
    column->SetOnValidate(nullptr);
  }
}

// Runs for each editor the column opens: attaches the painter, gives the items their ids and
// connects the handlers that fill the list and react to a choice.
void TQVComboConfigureOwners::InitEditor(QComboBox* editor) {
  FEditor = editor;
  // No completion of the typed text to the first matching name: the cell's
  // check would take that person as chosen when the editor ends.
  editor->setCompleter(nullptr);
  // The view does not take ownership of a delegate, so the view is made its parent and frees it.
  editor->view()->setItemDelegate(new OwnerItemPainter(*this, editor->view()));
  // Relies on the editor's items standing in the order of FGridKeys. The double bound covers an
  // editor with more or fewer items than there are keys.
  for (int i = 0; i < editor->count() && i < static_cast<int>(FGridKeys.size()); ++i) {
    editor->setItemData(i, FGridKeys[i], Qt::UserRole);
  }
  // A negative count is treated like a long list, so the rows are then read on demand too.
  const bool paged = RecordCount() >= kGridThreshold || RecordCount() < 0;
  SetComboPopupHandler(editor, [this, paged](QComboBox* box) {
    ForgetNewlyEntered();
    if (paged) PopupFill(box);
  });
  // The handlers hold the editor through a guarded pointer: a record dialog
  // opened from them may end the editor before they return.
  const QPointer<QComboBox> guarded(editor);
  if (paged && editor->lineEdit() != nullptr) {
    // textEdited comes only from the person's typing, not from setEditText, so filling the list
    // does not call this handler again.
    QObject::connect(editor->lineEdit(), &QLineEdit::textEdited, editor,
                     zin::GuardedSlot([this, guarded] {
                       if (guarded) FillWhileTyping(guarded.data());
                     }));
  }
  QObject::connect(editor, &QComboBox::activated, editor,
                   zin::GuardedSlot([this, guarded] { CloseUp(guarded); }));
}

// Replaces the rows in all three places that must agree: the column's items, FGridKeys and the
// open editor, whose items carry the id as user data. Changing one without the others would tie a
// name to the wrong contact.
void TQVComboConfigureOwners::SetGridItems(const std::vector<TContactListRow>& rows) {
  if (FGridColumn == nullptr) return;
  rtl::TStringList& items = FGridColumn->Items();
  items.Clear();
  FGridKeys.clear();
  for (const TContactListRow& row : rows) {
    items.Add(row.SortName);
    FGridKeys.push_back(row.Id);
  }
  std::vector<std::pair<QString, QVariant>> entries;
  for (const TContactListRow& row : rows) {
    entries.emplace_back(QString::fromStdString(row.SortName), row.Id);
  }
  ReplaceComboItems(FEditor.data(), entries);
}

void TQVComboConfigureOwners::PopupFill(QComboBox* editor) {
  // Tells FillWhileTyping that the list has just been read, so that the next keystroke does not
  // read it again unless the text has a comma.
  FFirstTimeLoaded = true;
  FEditor = editor;
  SetGridItems(
      ReadContactsFromView(Store(), UpperTrim(TextUpToCursor(editor)), kGridThreshold, true));
  ForgetNewlyEntered();
}

// Reads the list again only when the longer text can still narrow it. The state kept between
// keystrokes is the length last searched, the length last seen in the editor and the history of
// row counts.
void TQVComboConfigureOwners::FillWhileTyping(QComboBox* editor) {
  FEditor = editor;
  const std::string typed = TextUpToCursor(editor);
  // Counts the whole text, not just the part before the cursor, so that moving the cursor does not
  // look like deleting.
  const int edit_length = editor->currentText().size();
  if (rtl::Trim(typed).empty()) {
    FLastSearchTextLength = 0;
    FLastDropdownCountHistory.Clear();
  } else {
    if (edit_length < FLastEditTextLength) {
      // The person deleted: the narrower lists of before no longer hold.
      FLastSearchTextLength = 0;
      FLastDropdownCountHistory.Clear();
    }
    const bool comma = typed.find(',') != std::string::npos;
    // Bytes of UTF-8, so an accented letter counts as two. It is compared only with
    // FLastSearchTextLength, which is measured the same way.
    const int length = static_cast<int>(typed.size());
    // If "S", "Sm" and "Smi" bring 40, 12 and 12 rows, "Smit" is not read, since the last step
    // narrowed nothing. Deleting a letter clears the history and the next check reads again. A
    // comma forces a read each time, even just after the popup was filled.
    const bool refill =
        comma || ((FLastSearchTextLength == 0 || (length > FLastSearchTextLength &&
                                                  !FLastDropdownCountHistory.LastTwoTheSame())) &&
                  !FFirstTimeLoaded);
    if (refill) {
      // Without a comma, "Smit" with 4 bytes is read with kGridThreshold as its limit, while
      // "Smith" with 5 passes 0. With a comma the limit is 0 at any length.
      const int limit = !comma && length < 5 ? kGridThreshold : 0;
      SetGridItems(ReadContactsFromView(Store(), UpperTrim(typed), limit, FAllowNew));
      FLastSearchTextLength = length;
      FLastDropdownCountHistory.Add(FGridColumn != nullptr ? FGridColumn->Items().Count() : 0);
    }
  }
  // Cleared even when nothing was read, so the popup's fill holds back one keystroke only.
  FFirstTimeLoaded = false;
  FLastEditTextLength = edit_length;
}

void TQVComboConfigureOwners::CloseUp(const QPointer<QComboBox>& editor) {
  if (editor == nullptr || FAdding) return;
  const std::string text = editor->currentText().toStdString();
  if (IsAddNew(text)) {
    // The record dialog opens once the key or click that chose the entry has
    // been handled: the editor may end while the dialog is open, and must
    // not be in the middle of its own event then. Until it opens, the cell's
    // check writes nothing and adds nobody.
    FAdding = true;
    // Taken now, because the current cell may be another one by the time the dialog closes. The
    // persistent index follows its row if rows are inserted or moved.
    const QPersistentModelIndex cell = CurrentCell();
    // The column serves as context where there is one, because the editor may be gone before the
    // timer fires.
    QObject* context = FGridColumn != nullptr ? static_cast<QObject*>(FGridColumn) : editor.data();
    QTimer::singleShot(0, context, zin::GuardedSlot([this, editor, cell, text] {
                         // AddPerson raises the flag itself around its dialogs only. Were it still
                         // set here, an early return from AddPerson would leave the cell's check
                         // blocked.
                         FAdding = false;
                         // If the person cancels, this throws, and the line that shows the new
                         // name is skipped.
                         AddPerson(editor, cell, text);
                         if (editor != nullptr)
                           editor->setEditText(QString::fromStdString(FNewlyEnteredName));
                       }));
  } else if (!rtl::Trim(text).empty()) {
    // A chosen name takes the same way as one checked on leaving the cell. The copies are dropped,
    // since the editor already shows the text.
    std::string display_value = text;
    std::string error_text;
    bool error = false;
    DoOnValidateEvent(display_value, error_text, error);
  }
}

void TQVComboConfigureOwners::ValidateCell(std::string& display_value, std::string& error_text,
                                           bool& error) {
  // The editor ends while a record dialog is open (the dialog takes the
  // focus): its value is not the person being added, so it is not written.
  if (FAdding) {
    // Refuses the value without a text of its own, so the cell is not written.
    error = true;
    return;
  }
  try {
    DoOnValidateEvent(display_value, error_text, error);
  } catch (const rtl::EAbort&) {
    // The person declined the add: the cell keeps what it had.
    error = true;
  }
}

// Answers the current row at this column, or an invalid index without a column, view or current
// cell; FillGridRow writes nothing for an invalid one.
QPersistentModelIndex TQVComboConfigureOwners::CurrentCell() const {
  if (FGridColumn == nullptr || FGridColumn->View() == nullptr) return {};
  const QModelIndex current = FGridColumn->View()->currentIndex();
  if (!current.isValid()) return {};
  return current.siblingAtColumn(FGridColumn->Column());
}

void TQVComboConfigureOwners::DoOnValidateEvent(std::string& display_value, std::string&, bool&) {
  if (FAdding) return;
  // Local copies, because a dialog opened below can end the editor or move the current cell while
  // this call still needs them.
  const QPointer<QComboBox> editor = FEditor;
  const QPersistentModelIndex cell = CurrentCell();
  if (IsAddNew(display_value)) {
    AddPerson(editor, cell, display_value);
    // The cell must take the new person's name in place of the add entry's text.
    display_value = FNewlyEnteredName;
    return;
  }
  if (editor == nullptr) return;
  // Matches the whole text with its case, so "smith, john" does not find "Smith, John" in the
  // list.
  const int index = editor->findText(QString::fromStdString(display_value),
                                     Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index >= 0) {
    // An id that finds no contact leaves the row as it is, since FillGridRow ignores null.
    FillGridRow(TCEMContact::FindByPK(Store(), ItemId(editor, index)), false, cell);
  } else if (FAllowNew && !rtl::Trim(display_value).empty()) {
    // Without FAllowNew an unknown name is neither added nor refused here.
    AddPerson(editor, cell, display_value);
  }
}

// Only words the question put by ConfirmNewName. FDOContact and FDoForReserved are tested before
// FDoForCaretakers, so they win if several flags are set.
std::string TQVComboConfigureOwners::AddType() const {
  if (FDOContact || FDoForReserved) return "Contact";
  if (FDoForCaretakers) return "Interested Party";
  return "Owner";
}

// Works in three stages: look for the person in the cache, ask and show the entry dialog, then
// create the contact and put it into the column, the editor and the row. `editor` may become null
// at any dialog, so it is tested again after each one. Cancelling ends in EAbort and not in a
// return.
void TQVComboConfigureOwners::AddPerson(const QPointer<QComboBox>& editor,
                                        const QPersistentModelIndex& cell,
                                        const std::string& text) {
  const auto clear_and_abort = [&editor] {
    if (editor != nullptr) editor->setEditText({});
    SilentAbort();
  };
  std::string first, suffix, last, title;
  TQVNameAddrParserExec::SplitFullName(text, first, suffix, last, title);
  // Bringing the typed name into sort-name form lets it match a cached contact even when it was
  // typed in another order.
  const std::string candidate =
      UpperTrim(TQVNameAddrParserExec::SortNameIs(first, suffix, last, title));
  // A person added a moment ago is not saved yet: find it in the cache first.
  if (TQvContacts* cache = QvContactsCache(Store())) {
    for (int i = 0; i < cache->Count(); ++i) {
      auto* contact = dynamic_cast<TCEMContact*>(cache->GetItem(i));
      // Contacts without a positive id are passed over: their id could not be stored in the row.
      if (contact == nullptr || contact->GetContactId() <= 0) continue;
      const std::string sort_name = UpperTrim(contact->GetSortName());
      // The person added last, chosen again by the name it was given.
      const bool newly_entered =
          !FNewlyEnteredName.empty() && UpperTrim(text) == UpperTrim(FNewlyEnteredName) &&
          sort_name == UpperTrim(FNewlyEnteredName) &&
          UpperTrim(contact->GetAddress1Str()) == UpperTrim(FNewlyEnteredAddr) &&
          UpperTrim(contact->GetCitySTZip()) == UpperTrim(FNewlyEnteredCitySTZip);
      if (!newly_entered && sort_name != candidate) continue;
      if (editor != nullptr) {
        const QString name = QString::fromStdString(contact->GetSortName());
        int index = editor->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // A list read only in part may lack this person, so the entry is added before it is
        // selected.
        if (index < 0) {
          editor->addItem(name, contact->GetContactId());
          index = editor->count() - 1;
        }
        editor->setCurrentIndex(index);
        editor->setEditText(name);
      }
      FillGridRow(contact, false, cell);
      return;
    }
  }
  if (rtl::Trim(text).empty()) return;
  const bool add_entry = IsAddNew(text);
  // One dialog at a time: what the open dialog's focus ends (the cell's
  // editor, its check) adds nobody.
  FAdding = true;
  std::optional<TNewPersonData> data;
  try {
    // Choosing the add entry already says that a new person is wanted, so only a typed name is
    // questioned. A No leaves `data` empty and ends like a cancelled dialog.
    if (add_entry || NewPersonEntry().ConfirmNewName(AddType(), "Manage Address Book")) {
      const bool contact_dialog = FDOContact || FDoForReserved || FDoForCaretakers;
      data = NewPersonEntry().EnterNewPerson(
          contact_dialog ? "New Contact Record" : "New Owner Record",
          add_entry ? std::string() : text);
    }
  } catch (...) {
    // The flag must fall on an exception too; otherwise ValidateCell would go on refusing values.
    FAdding = false;
    throw;
  }
  FAdding = false;
  // Never returns, so `data` holds a value from here on.
  if (!data) clear_and_abort();
  TCEMContact& contact = CreateContactFromEntry(Store(), *data);
  // Kept for the callers, which read the name after this returns, and for the cache search above
  // when the same person is chosen again.
  FNewlyEnteredName = contact.GetSortName();
  FNewlyEnteredAddr = contact.GetAddress1Str();
  FNewlyEnteredCitySTZip = contact.GetCitySTZip();
  if (FGridColumn != nullptr) {
    // Item and key are appended together, so their positions still match when the next editor
    // takes its ids from FGridKeys.
    FGridColumn->Items().Add(FNewlyEnteredName);
    FGridKeys.push_back(contact.GetContactId());
  }
  if (editor != nullptr) {
    editor->addItem(QString::fromStdString(FNewlyEnteredName), contact.GetContactId());
    editor->setCurrentIndex(editor->count() - 1);
    editor->setEditText(QString::fromStdString(FNewlyEnteredName));
  }
  FillGridRow(&contact, true, cell);
}

// Copies the contact's details into the cells of one row. The column numbers are fixed for each
// kind of grid, so a change to a grid's column order has to be made here as well.
void TQVComboConfigureOwners::FillGridRow(const TCEMContact* contact, bool is_new,
                                          const QPersistentModelIndex& cell) {
  if (FIgnoreRefresh || contact == nullptr || FGridColumn == nullptr) return;
  QTableView* view = FGridColumn->View();
  QAbstractItemModel* model = view->model();
  // Writes nothing if the row was removed or the view now shows another model, as may happen while
  // a dialog is open.
  if (model == nullptr || !cell.isValid() || cell.model() != model) return;
  const int row = cell.row();
  const std::string id = std::to_string(contact->GetContactId());
  // The first flag set picks the layout; with none set, the owners layout at the end applies.
  if (FDoForReserved) {
    SetCell(model, row, 0, contact->GetSortName());
    SetCell(model, row, 1, contact->GetAddress1Str());
    SetCell(model, row, 2, contact->GetCityST());
    SetCell(model, row, 3, contact->GetZipCodeStr());
    SetCell(model, row, 4, contact->GetEmail());
    SetCell(model, row, 5, contact->GetPhoneStr());
    SetCell(model, row, 6, contact->GetMobilePhone());
    SetCell(model, row, 9, id);
    if (is_new && !HoldsNumber(model, row, 10)) SetCell(model, row, 11, id);
  } else if (FDoForCaretakers) {
    SetCell(model, row, 0, contact->GetSortName());
    SetCell(model, row, 4, contact->GetPhone());
    SetCell(model, row, 5, contact->GetEmail());
    SetCell(model, row, 6, id);
    // For a person just added, column 7 takes the id only if it holds no number yet; an id already
    // there is kept.
    if (is_new && !HoldsNumber(model, row, 7)) SetCell(model, row, 7, id);
  } else if (FDOContact) {
    // This layout gets phone, mobile phone and e-mail only; neither the name nor the id is written
    // here.
    SetCell(model, row, 3, contact->GetPhone());
    SetCell(model, row, 4, contact->GetMobilePhone());
    SetCell(model, row, 5, contact->GetEmail());
  } else {
    // The name cell too: a row must not hold a person's details without his
    // name when the editor ends without writing its text.
    SetCell(model, row, FGridColumn->Column(), contact->GetSortName());
    SetCell(model, row, 1, contact->GetAddress1Str());
    SetCell(model, row, 2, contact->GetCityST());
    SetCell(model, row, 3, contact->GetZipCodeStr());
    SetCell(model, row, 4, contact->GetDeedNbrs());
    SetCell(model, row, 5, contact->GetPhoneWithExt());
    SetCell(model, row, 6, contact->GetMobilePhone());
    SetCell(model, row, 7, contact->GetFax());
    SetCell(model, row, 10, id);
  }
}

// The three values are compared together in AddPerson, so they are also cleared together.
void TQVComboConfigureOwners::ForgetNewlyEntered() {
  FNewlyEnteredName.clear();
  FNewlyEnteredAddr.clear();
  FNewlyEnteredCitySTZip.clear();
}

// ---- global instances

TQVComboConfigureOwners& ComboOwners() {
  static TQVComboConfigureOwners owners;
  return owners;
}

TQVComboConfigureOwners& ComboOwnersContact() {
  // A derived struct sets the flag in its constructor, so the instance has its role before anyone
  // can configure a control with it. The other variants below do the same.
  static struct Contacts : TQVComboConfigureOwners {
    Contacts() { SetDOContact(true); }
  } owners;
  return owners;
}

TQVComboConfigureOwners& ComboOwnersNoValidate() {
  static struct NoValidate : TQVComboConfigureOwners {
    // With both flags off, an incremental combo gets neither the validator nor the add helper, and
    // an unknown name in a grid cell opens no dialog.
    NoValidate() {
      SetValidate(false);
      SetAllowNew(false);
    }
  } owners;
  return owners;
}

TQVComboConfigureOwners& ComboOwnersReserved() {
  static struct Reserved : TQVComboConfigureOwners {
    Reserved() { SetDoForReserved(true); }
  } owners;
  return owners;
}

TQVComboConfigureOwners& ComboOwnersCaretakers() {
  static struct Caretakers : TQVComboConfigureOwners {
    Caretakers() { SetDoForCaretakers(true); }
  } owners;
  return owners;
}

// One validator is shared by all the combos that validate and reads the store given last, whether
// by GiveStore or by a combo's Configure.
TQVComboValidateContacts& ComboValidateContacts() {
  static TQVComboValidateContacts validate;
  return validate;
}

TQVComboAddContacts& ComboAddContacts() {
  static TQVComboAddContacts add;
  return add;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboOwners =
    TQVComboObservers::Join("ComboOwners", &ComboOwners());
// The sequence of these joins does not matter, since registration follows the observers' own
// order. The name must be spelled as it is there, or Join refuses it.
[[maybe_unused]] const bool kJoinedComboOwnersContact =
    TQVComboObservers::Join("ComboOwnersContact", &ComboOwnersContact());
[[maybe_unused]] const bool kJoinedComboOwnersNoValidate =
    TQVComboObservers::Join("ComboOwnersNoValidate", &ComboOwnersNoValidate());
[[maybe_unused]] const bool kJoinedComboOwnersReserved =
    TQVComboObservers::Join("ComboOwnersReserved", &ComboOwnersReserved());
[[maybe_unused]] const bool kJoinedComboOwnersCaretakers =
    TQVComboObservers::Join("ComboOwnersCaretakers", &ComboOwnersCaretakers());
}  // namespace

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboValidateContacts =
    TQVComboObservers::JoinReader(&ComboValidateContacts());
// The helpers have no list to reload, so they join as readers and get the store without being
// registered for events.
[[maybe_unused]] const bool kReaderComboAddContacts =
    TQVComboObservers::JoinReader(&ComboAddContacts());
}  // namespace

}  // namespace cem
