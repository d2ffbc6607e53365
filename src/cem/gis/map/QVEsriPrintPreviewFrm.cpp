/*
 * Shows the cemetery map as a printed page and sends that page to a printer. The form loads a
 * second map into its own canvas, so colour and scale changes made here leave the map form
 * untouched. FPage carries the paper size, the extent, the legend and the callout, and both the
 * preview and the print hand it to PaintMapPage. After a change the preview is painted again by
 * RefreshLayout; a change of paper or orientation needs ApplyPaper before that. Zooming works only
 * once InitFromMapUtilities has given the page an extent.
 */
#include "cem/gis/map/QVEsriPrintPreviewFrm.h"

#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>

#include "cem/gis/QVEsriMapUtilities.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "ui_QVEsriPrintPreviewFrm.h"

namespace cem {

namespace {

// The scale step of the zoom buttons.
constexpr double kZoomScaleStep = 10;

// The set-up is kept in the user options even when none are open: reading
// then gives nothing, and the print goes on without remembering it.
std::string ReadPrintSetup() { return zin::UserOptions().MapPrintSetup(); }

void WritePrintSetup(const std::string& text) {
  if (zin::UserINIOptionsService()) zin::UserOptions().SetMapPrintSetup(text);
}

}  // namespace

// --- TZINPrinterSetup ------------------------------------------------------------

std::string TZINPrinterSetup::AsString() const {
  return std::string(Landscape ? "1" : "0") + "\t" + PrinterName;
}

// Reads what AsString writes: "1", a tab and "Laser" give landscape on the printer "Laser". Only
// the first tab separates, so further tabs stay in the name, and text that ends at the tab gives
// an empty name.
bool TZINPrinterSetup::LoadFromString(const std::string& text) {
  const auto tab = text.find('\t');
  if (tab == std::string::npos) return false;
  Landscape = text.substr(0, tab) == "1";
  PrinterName = text.substr(tab + 1, 255);
  return true;
}

void TZINPrinterSetup::GetSystemPrinter(const QPrinter& printer) {
  PrinterName = printer.printerName().toStdString();
  Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
}

// The printer is given its installed spelling, not the stored one. When no name matches, the
// printer object keeps both its name and its orientation.
bool TZINPrinterSetup::SetSystemPrinter(QPrinter& printer) const {
  const QString wanted = QString::fromStdString(PrinterName);
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    if (name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    printer.setPrinterName(name);
    printer.setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
  }
  return false;
}

// --- TQVEsriPrintPreviewForm -----------------------------------------------------

TQVEsriPrintPreviewForm::TQVEsriPrintPreviewForm(TStorage& store, QWidget* parent)
    : QDialog(parent),
      FUi(std::make_unique<Ui::QVEsriPrintPreviewForm>()),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FMapUtilities(std::make_unique<TQVEsriMapUtilities>(store)),
      FCanvas(std::make_unique<TQVMapCanvas>()) {
  FUi->setupUi(this);
  TZINPrinterSetup setup;
  // Empty text has no tab, so with no stored set-up the default printer stays and no warning
  // appears. The warning is kept for a stored printer that is not installed now.
  if (setup.LoadFromString(ReadPrintSetup()) && !setup.SetSystemPrinter(*FPrinter)) {
    zin::ShowWarningDialog("The printer previously used for map printing could not be selected.");
  }
  const bool landscape = FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
  FUi->btnLandscape->setChecked(landscape);
  FUi->btnPortrait->setChecked(!landscape);
  ApplyPaper();
  // Switching between the two buttons toggles both, one off and one on. Only the one switched on
  // acts, so the page is laid out once.
  connect(FUi->btnPortrait, &QRadioButton::toggled, this, [this](bool on) {
    if (!FLoading && on) SetLandscape(false);
  });
  connect(FUi->btnLandscape, &QRadioButton::toggled, this, [this](bool on) {
    if (!FLoading && on) SetLandscape(true);
  });
  connect(FUi->Button3, &QPushButton::clicked, this,
          [this] { SetMapScale(MapScale() - kZoomScaleStep); });
  connect(FUi->Button4, &QPushButton::clicked, this,
          [this] { SetMapScale(MapScale() + kZoomScaleStep); });
  // While InitFromMapUtilities sets this box the handler does nothing, because the map was just
  // loaded with the matching render type.
  connect(FUi->ckbStatusColors, &QCheckBox::toggled, this, [this](bool on) {
    if (!FMapInit) SetStatusColors(on);
  });
  // The form keeps the callout's point and text apart from the page, so clearing the box takes
  // them off and ticking it brings them back.
  connect(FUi->ckbCallout, &QCheckBox::toggled, this, [this](bool on) {
    FPage.CalloutPoint = on ? FCalloutPoint : std::nullopt;
    FPage.CalloutText = on ? FCalloutLabel : std::string();
    RefreshLayout();
  });
  connect(FUi->Button1, &QPushButton::clicked, this, [this] { Print(); });
  connect(FUi->Button2, &QPushButton::clicked, this, &QDialog::close);
  FLoading = false;
}

TQVEsriPrintPreviewForm::~TQVEsriPrintPreviewForm() = default;

// Copies the printer's paper into the page, margins included and orientation applied: Letter in
// landscape gives 11 x 8.5 inches. It paints nothing, so a caller that wants the preview to follow
// calls RefreshLayout next.
void TQVEsriPrintPreviewForm::ApplyPaper() {
  const QRectF paper = FPrinter->pageLayout().fullRect(QPageLayout::Inch);
  FPaper = paper.size();
  FPage.PageWidth = FPaper.width();
  FPage.PageHeight = FPaper.height();
  FUi->lbPaperSize->setText(QString::asprintf("%.2f x %.2f", FPaper.width(), FPaper.height()));
}

void TQVEsriPrintPreviewForm::SetLandscape(bool landscape) {
  FPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  {
    // Without the blockers the toggled handlers would call SetLandscape again from inside itself.
    const QSignalBlocker a(FUi->btnLandscape), b(FUi->btnPortrait);
    FUi->btnLandscape->setChecked(landscape);
    FUi->btnPortrait->setChecked(!landscape);
  }
  ApplyPaper();
  RefreshLayout();
}

void TQVEsriPrintPreviewForm::InitFromMapUtilities(TQVEsriMapUtilities& source,
                                                   TQVMapCanvas& source_canvas,
                                                   bool legend_visible) {
  FMapInit = true;
  // The map code and the render type must be set before LoadMap, which works from them.
  FMapUtilities->SetMapCode(source.MapCode());
  FMapUtilities->SetDefaultRenderType(legend_visible ? TQVGraveRenderType::rtStatusColor
                                                     : TQVGraveRenderType::rtTransparent);
  FMapUtilities->LoadMap(*FCanvas);
  // The page shows the layers as faded as the screen does, unsaved moves too.
  if (source_canvas.LayerCount() == FCanvas->LayerCount()) {
    for (int i = 0; i < FCanvas->LayerCount(); ++i) {
      FCanvas->SetLayerTransparency(i, source_canvas.LayerTransparency(i));
    }
  }
  // The font size goes first because SetLabel also sizes the labels.
  FMapUtilities->SetRelFontSize(source.RelFontSize());
  FMapUtilities->SetLabel(*FCanvas, source.LabelName());
  FUi->ckbStatusColors->setEnabled(true);
  FUi->ckbStatusColors->setChecked(legend_visible);
  FPage.Extent = source_canvas.VisibleExtent();
  FPage.NorthArrow = true;
  FPage.ArrowSize = 0.4;
  FPage.ArrowMargin = 0.1;
  FPage.Legend = legend_visible;
  FPage.LegendTitle = FMapUtilities->GraveLayerName();
  FCalloutPoint.reset();
  FCalloutLabel.clear();
  const std::set<std::int32_t>& picked = source_canvas.Selection();
  // A callout belongs to exactly one grave; with none or several picked the box is disabled.
  if (picked.size() == 1) {
    const std::int32_t id = *picked.begin();
    FCalloutPoint = FCanvas->GraveExtent(id).center();
    FCalloutLabel = FMapUtilities->AttrOfGrave(id, "QVADDRESS");
    const std::string occupant = FMapUtilities->AttrOfGrave(id, "QVOCCUPANT");
    if (!occupant.empty()) FCalloutLabel += "\r\n" + occupant;
  }
  FUi->ckbCallout->setEnabled(CalloutAvailable());
  FUi->ckbCallout->setChecked(CalloutAvailable());
  FMapInit = false;
  RefreshLayout();
}

bool TQVEsriPrintPreviewForm::CalloutAvailable() const { return FCalloutPoint.has_value(); }

// With 0.01 page inch per map unit and a reference scale of 60, one page inch covers 100 map
// units, and 100 / 60 * 60 * 12 gives 1200.
double TQVEsriPrintPreviewForm::MapScale() const {
  if (FPage.Extent.isEmpty()) return 0;
  // Page inches per map unit, measured where the page maps the extent's
  // centre, so that the fit to the paper and any rotation count.
  const QRectF page(0, 0, FPage.PageWidth, FPage.PageHeight);
  const QPointF centre = FPage.Extent.center();
  const QLineF unit(PagePointOfMapPoint(page, FPage, centre),
                    PagePointOfMapPoint(page, FPage, centre + QPointF(1, 0)));
  if (unit.length() <= 0) return 0;
  // Map units per page inch in inches of ground, as the map form's scale.
  return 1 / unit.length() / FMapUtilities->ReferenceScale() * 60 * 12;
}

void TQVEsriPrintPreviewForm::SetMapScale(double scale) {
  const double current = MapScale();
  // A scale of zero or less shows nothing: the page keeps its scale.
  if (current <= 0 || scale <= 0) return;
  // The extent grows with the scale: going from 1200 to 1210 turns a width of 600 into 605. Both
  // sides take the same ratio, so the extent keeps its shape.
  const double ratio = scale / current;
  const QPointF c = FPage.Extent.center();
  const double w = FPage.Extent.width() * ratio, h = FPage.Extent.height() * ratio;
  FPage.Extent = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
  RefreshLayout();
}

void TQVEsriPrintPreviewForm::SetStatusColors(bool on) {
  FMapUtilities->BuildRenderer(
      *FCanvas, on ? TQVGraveRenderType::rtStatusColor : TQVGraveRenderType::rtTransparent);
  RefreshLayout();
}

QImage TQVEsriPrintPreviewForm::RenderPage(double dpi) const {
  // The pixel size is cut to whole numbers: 8.5 x 11 inches at 100 dpi give 850 x 1100. The white
  // fill stands for the paper.
  QImage image(static_cast<int>(FPage.PageWidth * dpi), static_cast<int>(FPage.PageHeight * dpi),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintMapPage(painter, QRectF(0, 0, image.width(), image.height()), *FCanvas,
               FMapUtilities->Renderer(), FPage);
  return image;
}

void TQVEsriPrintPreviewForm::RefreshLayout() {
  if (FPage.Extent.isEmpty()) return;
  const QSize room = FUi->esriLayout->size() - QSize(16, 16);
  // The tighter direction decides: 850 x 650 pixels of room for 8.5 x 11 inches allow 100 and 59.1
  // dpi, so 59.1 is used. The floor of 10 keeps the image from vanishing when the label is tiny or
  // not yet laid out.
  const double dpi =
      std::max(10.0, std::min(room.width() / FPage.PageWidth, room.height() / FPage.PageHeight));
  FUi->esriLayout->setPixmap(QPixmap::fromImage(RenderPage(dpi)));
}

void TQVEsriPrintPreviewForm::Print() {
  QPrintDialog dialog(FPrinter.get(), this);
  // A cancelled dialog neither stores the set-up nor prints.
  if (dialog.exec() != QDialog::Accepted) return;
  TZINPrinterSetup setup;
  setup.GetSystemPrinter(*FPrinter);
  WritePrintSetup(setup.AsString());
  FPrinter->setDocName("Kestal QV Map View");
  // The dialog may have changed the paper or the orientation, so the page size is read again
  // before painting.
  ApplyPaper();
  QPainter painter(FPrinter.get());
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
  // If the printable area starts 150 pixels in from the paper's corner, the page is painted from
  // (-150, -150), which puts positions measured from the paper's edge where they belong.
  const QRectF paint = FPrinter->pageLayout().paintRectPixels(FPrinter->resolution());
  // The painter's origin is the printable area's corner.
  PaintMapPage(painter, page.translated(-paint.topLeft()), *FCanvas, FMapUtilities->Renderer(),
               FPage);
}

}  // namespace cem
