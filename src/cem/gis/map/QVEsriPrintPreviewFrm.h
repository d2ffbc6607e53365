// The print preview of the cemetery map: the page as it will print, with
// the north arrow, the legend of status colours and the callout of the one
// picked grave, in portrait or landscape on the printer's paper; and the
// remembered printer (user option [General] MapPrintSetup). UI thread only.
#pragma once

#include <QDialog>
#include <QSizeF>
#include <memory>
#include <string>

#include "cem/gis/map/QVMapPicture.h"

namespace Ui {
class QVEsriPrintPreviewForm;
}
class QPrinter;

namespace cem {

class TStorage;
class TQVMapCanvas;
class TQVEsriMapUtilities;

// A printer and its orientation in text form: "1" (landscape) or another
// digit (portrait), a tab, the printer's name.
class TZINPrinterSetup {
 public:
  bool Landscape = false;
  std::string PrinterName;

  std::string AsString() const;
  // False (nothing changed) when the text has no tab.
  bool LoadFromString(const std::string& text);
  // Takes the printer's name and orientation.
  void GetSystemPrinter(const QPrinter& printer);
  // Selects the named printer (any case) with the orientation; false when
  // no installed printer has that name.
  bool SetSystemPrinter(QPrinter& printer) const;
};

class TQVEsriPrintPreviewForm : public QDialog {
  Q_OBJECT

 public:
  // Reads from `store`, which must outlive the form.
  explicit TQVEsriPrintPreviewForm(TStorage& store, QWidget* parent = nullptr);
  ~TQVEsriPrintPreviewForm() override;

  // Builds the page from the map form's map: same cemetery, label, visible
  // part and picked grave.
  void InitFromMapUtilities(TQVEsriMapUtilities& source, TQVMapCanvas& source_canvas,
                            bool legend_visible);
  void SetLandscape(bool landscape);
  // The paper in inches as the page has it.
  QSizeF PaperSize() const { return FPaper; }
  const TQVMapPage& Page() const { return FPage; }
  bool CalloutAvailable() const;
  // The map's scale on the page (1:scale, inches of ground per page inch);
  // 0 before a map is on the page. Zoom In takes 10 from it, Zoom Out adds 10.
  double MapScale() const;
  // Shows the page's map at `scale` around the same centre; a scale of zero
  // or less, or a page without a map, changes nothing.
  void SetMapScale(double scale);
  // The page painted at `dpi`.
  QImage RenderPage(double dpi) const;
  void Print();

 private:
  void ApplyPaper();
  void RefreshLayout();
  void SetStatusColors(bool on);

  std::unique_ptr<Ui::QVEsriPrintPreviewForm> FUi;
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<TQVEsriMapUtilities> FMapUtilities;
  std::unique_ptr<TQVMapCanvas> FCanvas;
  TQVMapPage FPage;
  std::optional<QPointF> FCalloutPoint;
  std::string FCalloutLabel;
  QSizeF FPaper{8.5, 11};
  bool FLoading = true;
  bool FMapInit = false;
};

}  // namespace cem
