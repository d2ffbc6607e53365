// The graves filter: the dialog in which a person describes a set of graves
// by cemetery and location range, status, type, deed, dates, owner, occupant
// and reserved names, occupant code lists, service items, care and memorial
// data, user-defined fields and notes. It fills a grave criteria object the
// caller turns into SQL, and can also say how the result is to be marked on
// a map. It has the saved filters, the Order page and the print-to choice of
// the tabbed filter dialog; its filters are stored under
// "TQVGravesFilterForm". UI thread only.
#pragma once

#include <QColor>
#include <memory>
#include <string>

#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/ui/filters/QVTabbedFilterFrm.h"

namespace Ui {
class QVGravesFilterPages;
}  // namespace Ui

namespace cem {

// The map choices of a graves filter shown for a map; its map title
// preselects the map.
struct GraveFilterMapInfo {
  std::string MapTitle;
  bool ShowOnMap = false;
  std::string Caption;
  int MarkerSize = 8;
  QColor MarkerColor;
  bool AddResultToCurrentMap = false;
  std::string CemeteryCode;
};

// Whether a cemetery (by its level-1 name) has map data.
using GisCemHasMapsQuery = std::function<bool(const std::string& level1_name)>;

struct TGraveInputOptions {
  bool ShowToPrinter = true;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  // "OWNER" or "DEED" switch the sort fields.
  std::string DefaultOrderBy;
  bool IsReport = true;
  bool ShowOrderByTab = true;
  bool ShowMapInfo = true;
  // Borrowed; receives the map choices on OK.
  GraveFilterMapInfo* MappingInfo = nullptr;
  GisCemHasMapsQuery GisCemHasMaps;
  bool ShowImageCheckbox = false;
  bool DefaultToPrimaryCem = false;
  bool ShowPrintNoteOptions = false;
};

struct TGraveOutputOptions {
  rtl::TStringList FilterList;
  std::string OrderFields;
  TQVMGWSearchCriteria SearchCriteria;
  bool PrintImages = false;
  zin::TQVPrintReportTo PrintReportTo = zin::TQVPrintReportTo::ptPreview;
  TQVPrintNoteOptions QVPrintNoteOptions = TQVPrintNoteOptions::pnoEntire;
  // The saved filter the entries came from; empty for entries of the moment.
  std::string FilterName;
};

class TQVGravesFilterForm : public TQVTabbedFilterForm {
  Q_OBJECT

 public:
  explicit TQVGravesFilterForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVGravesFilterForm() override;

  void ApplyInputOptions(const TGraveInputOptions& options);
  void FillOutputOptions(TGraveOutputOptions& output);
  void FillMappingInfo(GraveFilterMapInfo& info) const;
  // The map titles of the one chosen cemetery; empty otherwise.
  void LoadMapNames();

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

 private:
  void chkShowInMapClick();
  void CemeteryChanged();
  void HasMapsCheck();
  void SelectMapName(const std::string& name);
  std::string SelectedColorText() const;
  void SelectColor(const QColor& color);
  int GraveCountOfNotes();

  std::unique_ptr<Ui::QVGravesFilterPages> FUi;
  GisCemHasMapsQuery FGisCemHasMaps;
  bool FDefaultToPrimaryCem = false;
  std::string FLastLoadedBegCemName;
  TGraveInputOptions FInput;
};

// Shows the graves filter with the caller's options; on OK fills `output`
// and answers true, otherwise leaves it as it was.
bool ShowGravesFilter(const TGraveInputOptions& input, TGraveOutputOptions& output,
                      TStorage* store = nullptr);

// The colour as the saved filters write it: its name such as clRed, else
// "$" and eight hexadecimal digits of its blue, green and red bytes.
std::string ColorToFilterText(const QColor& color);
// The way back; an invalid colour for a text that is neither.
QColor FilterTextToColor(const std::string& text);

}  // namespace cem
