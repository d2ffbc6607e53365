/*
 * The controls a derived frame binds by name are joined here with the field definitions of one
 * table. SetStore and LoadDefinitions may come in either order; the one that completes the pair
 * runs the definitions, whose events set captions, combo styles and lists. Bind has to come before
 * that run, because the events look their targets up in the bound vectors. GetSQL and the two
 * string-holder methods work directly on the controls, so what was entered is kept nowhere else.
 */
#include "cem/ui/filters/UserFieldFilterFrame.h"

#include <QEvent>
#include <QLabel>

#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

UserFieldFilterFrame::UserFieldFilterFrame(QWidget* parent) : zin::TZINFrame(parent) {}

void UserFieldFilterFrame::SetStore(TStorage& store) {
  user_fields_ = std::make_unique<TQVUserFields>(store);
  // Values are left out of the definitions run; LoadDropDown fetches those of a field when its
  // list is opened.
  user_fields_->SetLoadDropDownValues(false);
  user_fields_->SetOnIncUserFieldEvent([this](TQVUserFields&, const TUserFieldBinding& field) {
    const Field* target = FieldOf(field.FldName);
    // A definition without a bound control is skipped, so a table may define more fields than the
    // frame shows.
    if (target == nullptr) return;
    if (QLabel* label = Label(*target)) label->setText(QString::fromStdString(field.LabelCap));
    zin::TIncCombo* combo = Combo(*target);
    if (combo == nullptr) return;
    combo->SetStyle(field.Style == TUDFIncSearchStyle::csIncSearch
                        ? zin::TComboStyle::csIncSearch
                        : zin::TComboStyle::csIncSearchEdit);
    combo->SetButtonDisplay(field.ShowComboButton == TUDFShowComboButton::scAlways
                                ? zin::TButtonDisplay::bdAlways
                                : zin::TButtonDisplay::bdNever);
    if (can_be_blank_) combo->SetCanBeBlank(true);
    rtl::TStringList values;
    for (const std::string& value : field.FldValues) values.Add(value);
    // Items and key values get the same list, so the key of an entry is its own text. An empty
    // list here lets LoadDropDown read the values later.
    combo->Clear();
    combo->SetItems(values);
    combo->KeyValues() = values;
    // Kept as a property on the combo because the NewItemRequested handler set up in Bind reads it
    // from there.
    combo->setProperty("acceptsNewItems", field.AcceptsNewItems);
  });
  user_fields_->SetOnUserFieldEvent([this](TQVUserFields&, const TUserFieldBinding& field) {
    for (const DateField& date : dates_)
      if (date.field_name == field.FldName)
        date.label->setText(QString::fromStdString(field.LabelCap));
  });
  // Runs only after both handlers are set, and only when LoadDefinitions has already named a
  // table.
  if (!rtl::Trim(table_).empty()) user_fields_->Execute(table_);
}

// Defined here because the header only declares TQVUserFields, and the unique_ptr needs the
// complete type to delete it.
UserFieldFilterFrame::~UserFieldFilterFrame() = default;

// Call it once, after the controls exist: each combo is found by name and used straight away, and
// a second call would connect the handlers again.
void UserFieldFilterFrame::Bind(std::vector<Field> fields, std::vector<DateField> dates,
                                bool can_be_blank) {
  fields_ = std::move(fields);
  dates_ = std::move(dates);
  can_be_blank_ = can_be_blank;
  for (const Field& field : fields_) {
    zin::TIncCombo* combo = Combo(field);
    // The handler captures a copy of the column and looks the field up when the list drops, so it
    // holds no reference into fields_.
    const std::string column = field.column;
    connect(combo, &zin::TsdiCustomEdit::DroppedDown, this, [this, column] {
      if (const Field* target = FieldOf(column)) LoadDropDown(*target);
    });
    connect(combo, &zin::TCustomIncListBoxCombo::NewItemRequested, this,
            [](zin::TCustomIncListBoxCombo* sender) {
              sender->SetAcceptNewItem(sender->property("acceptsNewItems").toBool());
            });
  }
  for (const DateField& date : dates_) {
    date.begin->SetForce4CharacterYear(true);
    date.end->SetForce4CharacterYear(true);
    // Entering an empty end date copies the begin date into it.
    CopyBeginIntoEmptyEnd(this, date.begin, date.end, {.clear_selection_on_leave = false});
  }
}

zin::TIncCombo* UserFieldFilterFrame::Combo(const Field& field) const {
  // A stem of Alpha1 finds the combo cbAlpha1, at any depth below the frame.
  return findChild<zin::TIncCombo*>(QString::fromStdString("cb" + field.stem));
}

QLabel* UserFieldFilterFrame::Label(const Field& field) const {
  return findChild<QLabel*>(QString::fromStdString("lbl" + field.stem));
}

const UserFieldFilterFrame::Field* UserFieldFilterFrame::FieldOf(
    const std::string& fld_name) const {
  // Columns are searched through completely before stems, so a column match in a later field wins
  // over a stem match in an earlier one.
  for (const Field& field : fields_)
    if (field.column == fld_name) return &field;
  for (const Field& field : fields_)
    if (field.stem == fld_name) return &field;
  return nullptr;
}

void UserFieldFilterFrame::LoadDefinitions(const std::string& table) {
  table_ = table;
  // Before the store is given the definitions are read when it is.
  if (user_fields_ != nullptr && !rtl::Trim(table).empty()) user_fields_->Execute(table);
}

void UserFieldFilterFrame::LoadDropDown(const Field& field) {
  zin::TIncCombo* combo = Combo(field);
  // Free-entry fields offer no list; the others read theirs once.
  if (combo->ButtonDisplay() != zin::TButtonDisplay::bdAlways || !combo->Items().IsEmpty()) return;
  ZIN_ASSERT(user_fields_ != nullptr, "The user field filter was given no cemetery data store");
  rtl::TStringList items;
  // An empty result leaves the item list empty, so the next drop-down asks the store again.
  user_fields_->GetDropDownValues(table_, field.column, items);
  combo->SetItems(items);
  combo->KeyValues() = items;
}

std::string UserFieldFilterFrame::GetSQL() const {
  std::vector<UserFieldValue> values;
  for (const Field& field : fields_) {
    const zin::TIncCombo* combo = Combo(field);
    // The flag tells UserFieldSQL whether the combo has the csIncSearch style, which the
    // definitions event sets.
    values.push_back({field.column, combo->text().toStdString(),
                      combo->Style() == zin::TComboStyle::csIncSearch});
  }
  std::vector<UserFieldDates> dates;
  for (const DateField& date : dates_)
    dates.push_back({date.field_name, date.begin->Date(), date.end->Date()});
  return UserFieldSQL(table_for_sql_, values, dates);
}

void UserFieldFilterFrame::SaveUIToStringHolder(rtl::TStringList& lines) const {
  const std::string name = objectName().toStdString();
  for (const Field& field : fields_)
    lines.Add(name + field.line_key + "=" + Combo(field)->text().toStdString());
  // Date keys count from 1 in the order given to Bind: the first pair writes BEGINDATE1 and
  // ENDDATE1 after the frame's name. Reordering the dates or renaming the frame would detach
  // filters already stored.
  for (std::size_t i = 0; i < dates_.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    lines.Add(name + "BEGINDATE" + n + "=" + dates_[i].begin->text().toStdString());
    lines.Add(name + "ENDDATE" + n + "=" + dates_[i].end->text().toStdString());
  }
}

void UserFieldFilterFrame::SaveStringHoldertoUI(const rtl::TStringList& lines) {
  const std::string name = objectName().toStdString();
  // A key without a line gives an empty value, so restoring also clears the fields the lines don't
  // mention.
  for (const Field& field : fields_)
    Combo(field)->setText(QString::fromStdString(lines.Values(name + field.line_key)));
  for (std::size_t i = 0; i < dates_.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    dates_[i].begin->setText(QString::fromStdString(lines.Values(name + "BEGINDATE" + n)));
    dates_[i].end->setText(QString::fromStdString(lines.Values(name + "ENDDATE" + n)));
  }
}

}  // namespace cem
