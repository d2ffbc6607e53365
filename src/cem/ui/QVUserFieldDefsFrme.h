// The definitions of one user-defined field, as an authorised user edits
// them: its caption, its entry rule ("Edit", "Lookup Only", "Lookup and
// Edit") and its drop-down values.
//
// The caption and the rule are bound through the binder to a small record of
// the dialog's choices (`TUDFDefinition`), so the catalogue row changes only
// when the dialog is confirmed (`UpdateData`). The values grid keeps, per
// row, the value, the value it was loaded with and whether the person added
// the row; saving renames every changed loaded value in the records that hold
// it (the rename cascade) and rewrites the field's value rows in the store's
// working cache.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ui/CEMUIFrame.h"
#include "rtl/StringList.h"

class QTableWidget;

namespace Ui {
class QVUserFieldDefsFrame;
}  // namespace Ui

namespace cem {

class TCustomSysfield;
class TqvUserFieldDefsStatusForm;

// The entry rules: key and the text the dialog shows.
inline constexpr const char* kEntryRuleEdit = "E";
inline constexpr const char* kEntryRuleLookupOnly = "O";
inline constexpr const char* kEntryRuleLookupAndEdit = "L";
inline constexpr const char* kDuplicateValuesMessage =
    "Drop-down list values cannot be duplicated.  Please fix all duplicate values then save.";
inline constexpr const char* kLookupOnlyNeedsValuesMessage =
    "You must enter at least one drop down value when the entry rule is Lookup Only";

// Renames a drop-down value in every record of the table that holds it.
using TUDFValueCascade = std::function<void(const std::string& table, const std::string& field,
                                            const std::string& old_value,
                                            const std::string& new_value)>;

// What the dialog shows and the person changes: caption and entry rule.
class TUDFDefinition : public rtl::TObject {
  RTL_DECLARE_CLASS(TUDFDefinition)
  std::string GetFieldalias() const { return FFieldalias; }
  void SetFieldalias(std::string value) { FFieldalias = std::move(value); }
  std::string GetFieldentryrule() const { return FFieldentryrule; }
  void SetFieldentryrule(std::string value) { FFieldentryrule = std::move(value); }

 private:
  std::string FFieldalias;
  std::string FFieldentryrule;
};

class TQVUserFieldDefsFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  explicit TQVUserFieldDefsFrame(QWidget* parent = nullptr);
  ~TQVUserFieldDefsFrame() override;

  // Shows the catalogue row: caption, rule; keeps type and length.
  void DisplayData(const TCustomSysfield& sys_fld);
  // The field's drop-down values, each as a loaded row.
  void LoadValuesForField(const std::string& table_name, const std::string& field_name);
  // Rule and values follow `edit_mode`; only text fields can have values.
  void EnableControls(bool edit_mode);
  void FocusFirstControl();
  // Adds the messages of what stands in the way of a save.
  void ValidData(rtl::TStringList& errors) const;
  // The dialog's caption and rule into the catalogue row.
  void UpdateData(TCustomSysfield& sys_fld);
  // Cascades renamed values, then rewrites the field's value rows.
  void SaveData(const std::string& table_name, const std::string& field_name);

  TUDFDefinition& Definition() { return FDefinition; }
  // The rule key chosen; "E" for none.
  std::string EntryRule() const;
  // The values that are not blank after trimming, in grid order.
  std::vector<std::string> Values() const;
  QTableWidget* ValuesGrid() const;
  void SetCascade(TUDFValueCascade cascade) { FCascade = std::move(cascade); }
  // Adds a row the person typed (original value empty, inserted "Y").
  int AddValueRow(const std::string& value = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateControls();
  void AddGridRow(const std::string& value, const std::string& original, bool inserted);

  std::unique_ptr<Ui::QVUserFieldDefsFrame> FUi;
  TUDFDefinition FDefinition;
  std::unique_ptr<zin::TZINCustomBindableBusinessRules> FRules;
  TqvUserFieldDefsStatusForm* FStatusForm;
  TUDFValueCascade FCascade;
  std::string FFieldType;
  int FFieldLength = 0;
  bool FEditMode = false;
};

}  // namespace cem
