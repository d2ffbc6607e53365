// The filter of the cemetery setup report: which cemeteries (chosen or all;
// active, inactive or all) and whether each starts a new page. Its saved
// filters are stored under "TQVCemeterySetupFilterForm". UI thread only.
#pragma once

#include <memory>

#include "cem/search/QVCSWSearchCriteria.h"
#include "cem/ui/filters/QVTabbedFilterFrm.h"

namespace Ui {
class QVCemeterySetupFilterPages;
}  // namespace Ui

namespace cem {

struct TCemCfInputOptions {
  bool ShowToPrinter = true;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
};

struct TCemCfOutputOptions {
  rtl::TStringList FilterList;
  TQVCSWSearchCriteria SearchCriteria;
  bool PageBreak = true;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
};

class TQVCemeterySetupFilterForm : public TQVTabbedFilterForm {
  Q_OBJECT

 public:
  explicit TQVCemeterySetupFilterForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVCemeterySetupFilterForm() override;

  void FillOutputOptions(TCemCfOutputOptions& output);
  void LoadSortByFields() override;
  void SetDefaults() override;

 protected:
  void AddDescriptionLines() override;

 private:
  std::unique_ptr<Ui::QVCemeterySetupFilterPages> FUi;
};

bool ShowCemeterySetupFilter(const TCemCfInputOptions& input, TCemCfOutputOptions& output,
                             TStorage* store = nullptr);

}  // namespace cem
