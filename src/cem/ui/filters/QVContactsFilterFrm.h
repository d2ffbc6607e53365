// The address book filter: the dialog in which a person describes a set of
// contacts by name, deed number and date ranges, sales agents, roles, flags,
// the cemeteries of their deeds and how they are associated with the graves
// there, service items with their cemeteries and states, user-defined fields
// and notes. It fills a contact criteria object; its filters are stored
// under "TQVContactsFilterForm". UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/filters/QVTabbedFilterFrm.h"

namespace Ui {
class QVContactsFilterPages;
}  // namespace Ui

namespace cem {

struct TContactInputOptions {
  bool ShowPrintBy = false;
  bool ShowToPrinter = true;
  std::string DefaultOrderBy;
  bool IsReport = false;
  bool ShowOrderByTab = true;
  bool OrderByServicePlan = false;
  bool OrderByNameOrSPlan = false;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  bool AllSPlansSelected = false;
  bool ShowDupSwitch = false;
  int ActivePageIndexDefault = 0;
  bool ShowPrintNoteOptions = false;
};

struct TContactOutputOptions {
  // The saved filter the dialog last restored or saved, unchanged since;
  // empty when the entries are no saved filter's.
  std::string FilterName;
  rtl::TStringList FilterList;
  std::string OrderFields;
  TQVMCWSearchCriteria SearchCriteria;
  bool ShowDetail = false;
  bool ShowSummary = false;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  rtl::TStringList UDFLabels;
  rtl::TStringList UDFValues;
  std::string OrderByField1;
  TQVPrintNoteOptions QVPrintNoteOptions = TQVPrintNoteOptions::pnoEntire;
};

// Asks whether a report prints in detail or as a summary; both start as the
// report options dialog starts them (detail false, summary true).
using TDetailSummaryQuestion = std::function<void(bool& detail, bool& summary)>;

class TQVContactsFilterForm : public TQVTabbedFilterForm {
  Q_OBJECT

 public:
  explicit TQVContactsFilterForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVContactsFilterForm() override;

  void ApplyInputOptions(const TContactInputOptions& options);
  void SetDetailSummary(bool detail, bool summary) {
    FDetail = detail;
    FSummary = summary;
  }
  void FillOutputOptions(TContactOutputOptions& output);

  void RestoreFilter(const std::string& name) override;
  bool DeleteFilter(const std::string& name) override;
  void GetScreenContentsText(std::string& text) override;
  void LoadSortByFields() override;
  void ApplyScreenContents() override;
  void SetDefaults() override;
  void FormUpdateUIActionExecute() override;

 protected:
  void AddDescriptionLines() override;
  void RestoreExtraValues() override;
  bool CanCloseWithOk() override;

 private:
  std::unique_ptr<Ui::QVContactsFilterPages> FUi;
  TContactInputOptions FInput;
  bool FDetail = false;
  bool FSummary = false;
};

// The show protocol; with ShowPrintBy the question (when given) is asked
// before the dialog, and a summary hides the note print options.
bool ShowContactsFilter(TContactInputOptions& input, TContactOutputOptions& output,
                        const TDetailSummaryQuestion& ask_detail_summary = {},
                        TStorage* store = nullptr);

}  // namespace cem
