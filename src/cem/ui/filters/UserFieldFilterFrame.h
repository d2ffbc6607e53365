// What the user-defined-field filter frames share: text and number fields
// shown as incremental combos and date fields as begin/end pairs, whose
// captions and kinds come from the field definitions of one table (read once
// the table is known), whose drop-down values are read on first drop-down,
// and which turn what was entered into where text and screen-contents
// lines. The grave frame names its controls by a stem (Alpha1 -> UDA1), the
// occupant frame after the columns. The host gives the store the
// definitions and values are read from (borrowed) before the frame is used.
// UI thread only; errors of the store go to the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commons/ui/ZINFrme.h"
#include "rtl/StringList.h"

class QLabel;

namespace zin {
class TIncCombo;
class TZINCalendarEdit;
}  // namespace zin

namespace cem {

class TQVUserFields;
class TStorage;

class UserFieldFilterFrame : public zin::TZINFrame {
  Q_OBJECT

 public:
  ~UserFieldFilterFrame() override;
  UserFieldFilterFrame(const UserFieldFilterFrame&) = delete;
  UserFieldFilterFrame& operator=(const UserFieldFilterFrame&) = delete;

  // Reads the definitions of the table named before, if any, from `store`.
  void SetStore(TStorage& store);

  // The table or alias written with "." before every column; blank: none.
  const std::string& TableNameForSQL() const { return table_for_sql_; }
  void SetTableNameForSQL(std::string value) { table_for_sql_ = std::move(value); }
  // The where text of what was entered; empty when nothing was.
  std::string GetSQL() const;
  void SaveUIToStringHolder(rtl::TStringList& screen_contents) const;
  void SaveStringHoldertoUI(const rtl::TStringList& screen_contents);

 protected:
  struct Field {
    std::string stem;      // the control names are "lbl" and "cb" + stem
    std::string column;    // UDA1 ..
    std::string line_key;  // the screen-contents key after the frame's name
  };
  struct DateField {
    std::string field_name;
    QLabel* label;
    zin::TZINCalendarEdit* begin;
    zin::TZINCalendarEdit* end;
  };

  explicit UserFieldFilterFrame(QWidget* parent);
  // Wires the controls named by the fields (after setupUi).
  void Bind(std::vector<Field> fields, std::vector<DateField> dates, bool can_be_blank);
  // Reads the definitions of `table` and applies them to the controls.
  void LoadDefinitions(const std::string& table);
  const std::string& DefinitionsTable() const { return table_; }
  zin::TIncCombo* Combo(const Field& field) const;
  QLabel* Label(const Field& field) const;
  const std::vector<Field>& Fields() const { return fields_; }
  const std::vector<DateField>& Dates() const { return dates_; }

 private:
  const Field* FieldOf(const std::string& fld_name) const;
  void LoadDropDown(const Field& field);

  std::vector<Field> fields_;
  std::vector<DateField> dates_;
  std::string table_;
  std::string table_for_sql_;
  bool can_be_blank_ = false;
  std::unique_ptr<TQVUserFields> user_fields_;
};

}  // namespace cem
