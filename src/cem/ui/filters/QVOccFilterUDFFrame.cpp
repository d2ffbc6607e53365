/*
 * Sets up the occupants' user-defined-field page and hands its contents out as name=value entries.
 * The constructor builds the column and control names by number, passes them to the base class
 * through Bind, and after that limits the text lengths and loads the definitions. The two save
 * methods walk the same bound fields, so labels and values come out in matching order.
 */
#include "cem/ui/filters/QVOccFilterUDFFrame.h"

#include <QLabel>

#include "cem/ddl/CEMTableNames.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "ui_QVOccFilterUDFFrame.h"

namespace cem {

TQVOccFilterUDFFrame::TQVOccFilterUDFFrame(QWidget* parent)
    : UserFieldFilterFrame(parent), FUi(std::make_unique<Ui::QVOccFilterUDFFrame>()) {
  // Has to come first: findChild below can find the date controls once they exist, and gives null
  // for a name it does not find.
  FUi->setupUi(this);
  std::vector<Field> fields;
  for (const char* kind : {"UDA", "UDN"})
    for (int i = 1; i <= 8; ++i) {
      // For "UDA" and 1 the column is UDA1 and its control CBUDA1, so renaming a control in the
      // form breaks the binding.
      const std::string column = kind + std::to_string(i);
      fields.push_back({column, column, "CB" + column});
    }
  std::vector<DateField> dates;
  for (int i = 1; i <= 8; ++i) {
    const QString n = QString::number(i);
    dates.push_back({"UDD" + std::to_string(i), findChild<QLabel*>("lblDate" + n),
                     findChild<zin::TZINCalendarEdit*>("edtBeginDate" + n),
                     findChild<zin::TZINCalendarEdit*>("edtEndDate" + n)});
  }
  Bind(std::move(fields), std::move(dates), false);
  const zin::TZinDaoDomains& domains = zin::GlobalZinDaoDomains();
  const int alpha = domains.GetDomainSize("TQvAlphaUdfsDomain");
  const int numeric = domains.GetDomainSize("TQvNumericUdfsDomain");
  for (const Field& field : Fields()) {
    const int size = field.column.starts_with("UDA") ? alpha : numeric;
    // A domain without a positive size leaves the box unlimited.
    if (size > 0) Combo(field)->setMaxLength(size);
  }
  LoadDefinitions(table_names::kCemocc);
}

TQVOccFilterUDFFrame::~TQVOccFilterUDFFrame() = default;

void TQVOccFilterUDFFrame::SaveUDFLabels(rtl::TStringList& labels) const {
  for (const Field& field : Fields())
    labels.Add(field.column + "=" + Label(field)->text().toStdString());
  for (std::size_t i = 0; i < Dates().size(); ++i)
    labels.Add("UDD" + std::to_string(i + 1) + "=" + Dates()[i].label->text().toStdString());
}

void TQVOccFilterUDFFrame::SaveUDFValues(rtl::TStringList& values) const {
  for (const Field& field : Fields())
    values.Add(field.column + "=" + Combo(field)->text().toStdString());
  // A date label is filed under UDD1, but its range under BEGINDATE1 and ENDDATE1; the number is
  // what pairs them.
  for (std::size_t i = 0; i < Dates().size(); ++i) {
    const std::string n = std::to_string(i + 1);
    values.Add("BEGINDATE" + n + "=" + Dates()[i].begin->text().toStdString());
    values.Add("ENDDATE" + n + "=" + Dates()[i].end->text().toStdString());
  }
}

}  // namespace cem
