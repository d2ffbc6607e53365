// A report as the engine lays it out: page settings, bands and components,
// built from a template's object tree (TemplateReader.h).
//
// Measures are millimetres from the top left of the page or band; font sizes
// are points. The model is plain data with no Qt; once built it is only read,
// so threads may share it.
//
// Template classes: the root `TRptReport` holds bands (`TRptTitleBand`,
// `TRptHeaderBand`, `TRptDetailBand`, `TRptSummaryBand`, `TRptFooterBand`)
// and groups (`TRptGroup` holding a `TRptGroupHeaderBand` and/or a
// `TRptGroupFooterBand`); bands hold components (`TRptLabel`, `TRptDBText`,
// `TRptSystemVariable`, `TRptVariable`, `TRptMemo`, `TRptDBMemo`, `TRptLine`,
// `TRptShape`, `TRptImage`, `TRptDBImage`) and sub-reports (`TRptSubReport`
// holding its own `TRptTitleBand`, `TRptDetailBand` and `TRptSummaryBand`).
// A property the engine does not know (a misspelt name, say) is ignored and
// named, with its template line, in Report::warnings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commons/reports/TemplateReader.h"

namespace zin::reports {

// A template that reads as text but does not describe a report, or data that
// does not fit it; the message names the object and, where known, the line.
class EReportError : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EReportError"; }
};

struct PageSettings {
  // The paper as printed, after the orientation is applied.
  double width = 215.9;
  double height = 279.4;
  bool landscape = false;
  double margin_top = 6.35;
  double margin_bottom = 6.35;
  double margin_left = 6.35;
  double margin_right = 6.35;
};

enum class ComponentKind {
  Label,
  DBText,
  SystemVariable,
  Variable,
  Memo,
  DBMemo,
  Line,
  Shape,
  Image,
  DBImage
};
enum class Alignment { Left, Center, Right };
enum class SystemVariable {
  PageNo,       // "3"
  PageNoDesc,   // "Page 3"
  PageSet,      // "3 of 7"
  PageSetDesc,  // "Page 3 of 7"
  PageCount,    // "7"
  Date,
  Time,
  DateTime
};
enum class LinePosition { Top, Bottom, Left, Right };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };

struct FontSpec {
  std::string name = "DejaVu Sans";
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::uint32_t color = 0;  // 0xRRGGBB
};

struct Component {
  ComponentKind kind = ComponentKind::Label;
  std::string name;
  std::string user_name;
  int line = 0;  // in the template
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  FontSpec font;
  Alignment alignment = Alignment::Left;
  std::string caption;             // Label
  std::vector<std::string> lines;  // Memo
  std::string pipeline;            // DBText, DBMemo, DBImage; empty: the band's pipeline
  std::string field;               // DBText, DBMemo, DBImage (a picture file's name)
  std::string display_format;      // DBText: numbers (FormatFloat), dates (FormatDateTime)
  SystemVariable variable = SystemVariable::PageNo;  // SystemVariable
  LinePosition line_position = LinePosition::Top;    // Line
  double weight = 0.75;                              // Line, Shape: pen width in points
  ShapeKind shape = ShapeKind::Rectangle;            // Shape
  std::optional<std::uint32_t> brush_color;          // Shape: filled when set
  std::string picture;                               // Image: encoded file bytes
  // Variable: the script that computes its text (ScriptEngine.h); a function
  // body from `OnCalc.Strings`, or `return (Expression);` from `Expression`.
  std::string script;
  bool save = false;  // printed to CSV files (CsvWriter.h)
  // `Stretch`: a text grows downwards to hold all its lines, moving what lies
  // below it in the band down and the band's bottom with it.
  bool stretch = false;
  // `WordWrap`: a one-line kind (label, field, variable) breaks its text into
  // lines at the box's width; memos always do.
  bool word_wrap = false;
};

enum class BandKind { Title, PageHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };

struct SubReport;

struct Band {
  BandKind kind = BandKind::Detail;
  std::string name;
  double height = 0;
  bool visible = true;
  std::string pipeline;  // Detail: the pipeline it runs over; empty: the report's
  std::vector<Component> components;
  std::vector<SubReport> sub_reports;  // printed right after the band, in template order
};

// Lists the rows of a detail pipeline under each record of the band that holds
// it: its title, a detail band per row and its summary, only when it has rows.
// Its bands read its pipeline unless a component names another.
struct SubReport {
  std::string name;
  int line = 0;  // in the template
  std::string pipeline;
  // Paired by position: a row prints when each of its detail fields equals the
  // master record's field (a null equals nothing). Empty: every row prints.
  std::vector<std::string> master_fields;
  std::vector<std::string> detail_fields;
  std::optional<Band> title;
  std::optional<Band> detail;
  std::optional<Band> summary;
};

struct Group {
  std::string name;
  std::string break_field;  // a field of the detail band's pipeline
  bool new_page = false;    // each new value starts a page
  // `NewPageField` (of `NewPagePipelineName`, blank: the detail pipeline):
  // each new value starts a page when that field of the group's first record
  // reads "Y" or True. Either this or `new_page` is enough.
  std::string new_page_field;
  std::string new_page_pipeline;
  // `ReprintOnSubsequentPage`: the header prints again at the top of each
  // further page the group runs onto (column headings stay in view).
  bool reprint_on_subsequent_page = false;
  // `KeepTogether`: a group that does not fit in the rest of the page starts
  // on a new one, unless it would not fit on a whole page either.
  bool keep_together = false;
  std::optional<Band> header;
  std::optional<Band> footer;
};

struct Report {
  std::string name;
  // `ArchiveFileName` without a "&program" suffix; LoadReport puts the
  // file's name without folder and extension in its place when blank. The
  // title of the PDF documents the report writes.
  std::string document_title;
  // "Template line 12: 'Capton' of 'GraveName' is not a property of a
  // TRptLabel; it is ignored", one line per unknown property, in file order.
  std::vector<std::string> warnings;
  PageSettings page;
  std::string pipeline;  // the main pipeline's user name
  std::optional<Band> title;
  std::optional<Band> page_header;
  std::optional<Band> detail;
  std::optional<Band> summary;
  std::optional<Band> page_footer;
  std::vector<Group> groups;  // outermost first, in template order
};

// Throws EReportError on a tree that does not describe a report.
Report BuildReport(const TemplateObject& root);

// Reads and builds; throws rtl::EFOpenError, ETemplateError or EReportError.
Report LoadReport(const std::string& file_name);

}  // namespace zin::reports
