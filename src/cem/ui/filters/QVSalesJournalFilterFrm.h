// The filter of the sales and cash journal reports: a date range and where
// the report goes. No tabs and no saved filters. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/filters/QVTabbedFilterFrm.h"
#include "rtl/DateTime.h"

namespace Ui {
class QVSalesJournalFilterForm;
}  // namespace Ui

namespace cem {

class TQVSalesJournalFilterForm : public TQVReportFilterForm {
  Q_OBJECT

 public:
  explicit TQVSalesJournalFilterForm(QWidget* parent = nullptr);
  ~TQVSalesJournalFilterForm() override;

  rtl::TDateTime BeginDate() const;
  rtl::TDateTime EndDate() const;
  zin::TQVPrintReportTo PrintTo() const;
  // False (and a message) unless both dates are entered.
  bool FormCloseQuery();

 private:
  std::unique_ptr<Ui::QVSalesJournalFilterForm> FUi;
};

// Shows the dialog; on OK writes the two dates and the destination and
// answers true, otherwise leaves them as they were.
bool ShowSalesJournalFilter(rtl::TDateTime& begin_date, rtl::TDateTime& end_date,
                            zin::TQVPrintReportTo& print_to);

}  // namespace cem
