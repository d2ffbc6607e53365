// The occupants filter: the dialog in which a person describes a set of
// occupants by cemetery and location range, names, dates, interment number,
// code lists, flags, genealogy texts, burial details, the deed owner or an
// interested party, user-defined fields and notes. It fills an occupant
// criteria object; its filters are stored under "TQVOccupantsFilterForm".
// The date of birth is asked on two pages, which are kept in step. UI
// thread only.
#pragma once

#include <memory>
#include <string>

#include "cem/search/QVMOWSearchCriteria.h"
#include "cem/ui/filters/QVTabbedFilterFrm.h"

namespace Ui {
class QVOccupantsFilterPages;
}  // namespace Ui

namespace cem {

struct TOccInputOptions {
  bool ShowToPrinter = true;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  std::string DefaultOrderBy;
  bool IsReport = true;
  bool ShowOrderByTab = true;
  bool DefaultToVet = false;
  // The alias (with its dot) of the cemetery range; blank: none.
  std::string TableAlias = "qv_list_cemocc.";
  bool ShowAddressBookTab = false;
  bool ShowPrintNoteOptions = false;
};

struct TOccOutputOptions {
  // The saved filter the dialog last restored or saved, unchanged since;
  // empty when the entries are no saved filter's.
  std::string FilterName;
  rtl::TStringList UDFLabels;
  rtl::TStringList UDFValues;
  rtl::TStringList FilterList;
  std::string OrderFields;
  TQVMOWSearchCriteria SearchCriteria;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  TQVPrintNoteOptions QVPrintNoteOptions = TQVPrintNoteOptions::pnoEntire;
};

class TQVOccupantsFilterForm : public TQVTabbedFilterForm {
  Q_OBJECT

 public:
  explicit TQVOccupantsFilterForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVOccupantsFilterForm() override;

  void ApplyInputOptions(const TOccInputOptions& options);
  void FillOutputOptions(TOccOutputOptions& output);
  // The contact key of the chosen deed owner, -1 when none is chosen.
  int GetOwnerContactId() const;

  void RestoreFilter(const std::string& name) override;
  bool DeleteFilter(const std::string& name) override;
  void GetScreenContentsText(std::string& text) override;
  void LoadSortByFields() override;
  void ApplyScreenContents() override;
  void SetDefaults() override;

 protected:
  void AddDescriptionLines() override;
  void RestoreExtraValues() override;
  bool CanCloseWithOk() override;
  void FormStartupActionExecute() override;

 private:
  // Copies the date of birth from the page being left to the other one.
  void pgcFilterChanging(QWidget* leaving);
  void UpdateOwnerSearchMode();
  void SelectNameSort();

  std::unique_ptr<Ui::QVOccupantsFilterPages> FUi;
  TOccInputOptions FInput;
  bool FDefaultToVet = false;
  QWidget* FCurrentPage = nullptr;
};

bool ShowOccupantsFilter(const TOccInputOptions& input, TOccOutputOptions& output,
                         TStorage* store = nullptr);

}  // namespace cem
