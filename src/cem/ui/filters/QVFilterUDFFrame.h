// The user-defined-field filter of one table (graves, deeds, contacts): four
// text fields (UDA1..UDA4), four number fields kept as text (UDN1..UDN4) and
// four date ranges (UDD1..UDD4). Assigning `TableName` reads the table's
// field definitions, which give the captions and say whether a field is
// picked from its list (compared exactly) or typed (compared by prefix,
// ignoring case). UI thread only.
#pragma once

#include <memory>
#include <string>

#include "cem/ui/filters/UserFieldFilterFrame.h"

namespace Ui {
class QVFilterUDFFrame;
}  // namespace Ui

namespace cem {

class TQVFilterUDFFrame : public UserFieldFilterFrame {
  Q_OBJECT

 public:
  explicit TQVFilterUDFFrame(QWidget* parent = nullptr);
  ~TQVFilterUDFFrame() override;

  // The stem=column lines (Alpha1=UDA1 .. Numeric4=UDN4).
  const rtl::TStringList& FieldMappings() const { return FFieldMappings; }
  const std::string& TableName() const { return DefinitionsTable(); }
  // Stores the table and, when it is not blank, reads its definitions.
  void SetTableName(const std::string& value) { LoadDefinitions(value); }
  // Appends UDA/UDN/UDD + (offset + i) = caption lines.
  void SaveUDFLabels(rtl::TStringList& labels, int offset) const;
  // Appends UDA/UDN + (offset + i) = text and BEGINDATE/ENDDATE lines.
  void SaveUDFValues(rtl::TStringList& values, int offset) const;

 private:
  std::unique_ptr<Ui::QVFilterUDFFrame> FUi;
  rtl::TStringList FFieldMappings;
};

}  // namespace cem
