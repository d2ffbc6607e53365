/*
 * Hands the base class eight text controls and four date ranges, then writes their captions and
 * entries out as name=value lines. The constructor fixes an order the save methods rely on: fields
 * 0 to 3 are the UDA columns and 4 to 7 the UDN columns. The offset shifts just the numbers in the
 * written names, so several frames can append to one list without clashing.
 */
#include "cem/ui/filters/QVFilterUDFFrame.h"

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "ui_QVFilterUDFFrame.h"

namespace cem {

TQVFilterUDFFrame::TQVFilterUDFFrame(QWidget* parent)
    : UserFieldFilterFrame(parent), FUi(std::make_unique<Ui::QVFilterUDFFrame>()) {
  FUi->setupUi(this);
  std::vector<Field> fields;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    FFieldMappings.Add("Alpha" + n + "=UDA" + n);
    fields.push_back({"Alpha" + n, "UDA" + n, "CBALPHA" + n});
  }
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    FFieldMappings.Add("Numeric" + n + "=UDN" + n);
    fields.push_back({"Numeric" + n, "UDN" + n, "EDTNUMERIC" + n});
  }
  Bind(std::move(fields),
       {{"UDD1", FUi->lblDate1, FUi->edtBeginDate1, FUi->edtEndDate1},
        {"UDD2", FUi->lblDate2, FUi->edtBeginDate2, FUi->edtEndDate2},
        {"UDD3", FUi->lblDate3, FUi->edtBeginDate3, FUi->edtEndDate3},
        {"UDD4", FUi->lblDate4, FUi->edtBeginDate4, FUi->edtEndDate4}},
       true);
  const zin::TZinDaoDomains& domains = zin::GlobalZinDaoDomains();
  const int alpha = domains.GetDomainSize("TQvAlphaUdfsDomain");
  const int numeric = domains.GetDomainSize("TQvNumericUdfsDomain");
  // Goes through Fields() because the local vector has been moved into Bind by now. A domain
  // without a size leaves its combos unlimited.
  for (const Field& field : Fields()) {
    const int size = field.column.starts_with("UDA") ? alpha : numeric;
    if (size > 0) Combo(field)->setMaxLength(size);
  }
}

TQVFilterUDFFrame::~TQVFilterUDFFrame() = default;

void TQVFilterUDFFrame::SaveUDFLabels(rtl::TStringList& labels, int offset) const {
  const std::vector<Field>& fields = Fields();
  // With offset 5 the names run from UDA5 to UDA8, so the next frame's lines would start at offset
  // 9.
  for (int i = 0; i < 4; ++i)
    labels.Add("UDA" + std::to_string(offset + i) + "=" + Label(fields[i])->text().toStdString());
  for (int i = 0; i < 4; ++i)
    labels.Add("UDN" + std::to_string(offset + i) + "=" +
               Label(fields[4 + i])->text().toStdString());
  for (int i = 0; i < 4; ++i)
    labels.Add("UDD" + std::to_string(offset + i) + "=" + Dates()[i].label->text().toStdString());
}

void TQVFilterUDFFrame::SaveUDFValues(rtl::TStringList& values, int offset) const {
  const std::vector<Field>& fields = Fields();
  for (int i = 0; i < 4; ++i)
    values.Add("UDA" + std::to_string(offset + i) + "=" + Combo(fields[i])->text().toStdString());
  for (int i = 0; i < 4; ++i)
    values.Add("UDN" + std::to_string(offset + i) + "=" +
               Combo(fields[4 + i])->text().toStdString());
  // A range gives two lines, such as BEGINDATE5 and ENDDATE5. Empty entries are written as well,
  // with nothing after the equals sign.
  for (int i = 0; i < 4; ++i) {
    values.Add("BEGINDATE" + std::to_string(offset + i) + "=" +
               Dates()[i].begin->text().toStdString());
    values.Add("ENDDATE" + std::to_string(offset + i) + "=" + Dates()[i].end->text().toStdString());
  }
}

}  // namespace cem
