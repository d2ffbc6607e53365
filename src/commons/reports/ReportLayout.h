// Lays a report out into pages once, with every text resolved, so that
// painting a page (ReportPainter.h) only draws.
//
// Bands flow down the page between the page header and the page footer; a
// band that does not fit starts a new page. The detail band prints once per
// record of its pipeline; group headers and footers print where the group's
// break field changes value (footers show the group's last record). A group
// may start each value on a new page, reprint its header at the top of every
// further page it runs onto, and keep together (start on a new page when the
// rest of the page cannot hold it but a whole page can). The title opens the
// first page and the summary closes the last. A band's sub-reports print
// right after it, once per record it prints; a detail pipeline read per
// master record (DataPipeline::Master) offers each record only its own rows.
// Page numbers and "Page n of m" are filled in after all pages are known;
// a layout handed a PageSink gives each page away as it is finished, so that
// pages stream to their device and memory does not grow with their count.
//
// Memos, and one-line kinds marked `WordWrap`, break their text into lines at
// their box's width when the layout is given a TextMeasure. A text marked
// `Stretch` grows to hold its lines; what lies below it in the band moves down
// by as much and the band grows with it, so a grown band may move to the next
// page. A band that no page could hold once grown starts where it is (when
// its template height fits there) and carries on over the next pages: its
// texts split between lines, and a picture, line or frame that would cross the
// page's end moves to the next page whole.
// Plain C++, no Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportProgress.h"
#include "rtl/DateTime.h"

namespace zin::reports {

// The seam for template scripts: computes the text of a `TRptVariable`.
// `field` reads a field of a pipeline at the record the band prints (the
// pipeline name may be empty for the band's own pipeline); it throws
// EReportError for an unknown pipeline or field.
class ScriptHook {
 public:
  using FieldReader =
      std::function<rtl::Variant(const std::string& pipeline, const std::string& field)>;

  ScriptHook() = default;
  ScriptHook(const ScriptHook&) = delete;
  ScriptHook& operator=(const ScriptHook&) = delete;
  virtual ~ScriptHook();

  virtual std::string VariableText(const Component& variable, const Band& band,
                                   const FieldReader& field) = 0;

  // The records of a pipeline that belong to the record being printed: for a
  // pipeline read per master record (DataPipeline::Master) those of the
  // master's current record, otherwise all of them. Valid only while
  // VariableText runs.
  using RecordsReader = std::function<std::vector<std::size_t>(const DataPipeline& pipeline)>;
  // The layout hands the hook its reader before the first VariableText and
  // takes it back (null) when it ends. The default ignores it.
  virtual void SetRecordsReader(const RecordsReader* records);
};

// How wide and tall text prints, for breaking it into lines: the painter's
// fonts (PainterTextMeasure in ReportPainter.h) or a test's own. Measures are
// millimetres. The layout calls it from the thread it runs on.
class TextMeasure {
 public:
  TextMeasure() = default;
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  virtual ~TextMeasure();

  virtual double TextWidth(const FontSpec& font, const std::string& text) const = 0;
  // The distance from one line's top to the next's.
  virtual double LineHeight(const FontSpec& font) const = 0;
};

// `text` broken into lines no wider than `width`: at its line breaks ("\r\n"
// or "\n"), then at blanks, and a word wider than the box within the word (at
// a whole UTF-8 character, at least one a line). Blank text is no line.
std::vector<std::string> WrapLines(const TextMeasure& measure, const FontSpec& font, double width,
                                   const std::string& text);

struct PlacedItem {
  const Component* component = nullptr;  // borrowed from the Report
  double left = 0, top = 0;              // mm from the page's top left
  std::string text;                      // text kinds; a memo's lines joined by '\n';
                                         // a data-bound image's file name
  rtl::Variant value;                    // DBText: the field's value the text shows
  // The box's height when the layout grew it (`Stretch`) or cut it at the
  // page's end; the component's height otherwise.
  std::optional<double> height;
  // The lines a wrapping text broke into, `line_height` mm apart, when the
  // layout had a TextMeasure; empty: the painter breaks memos itself.
  std::vector<std::string> lines;
  double line_height = 0;
  // Carries on a band that a page's end split: what lay below the split, or
  // the rest of a text's lines (its `text` still the whole text).
  bool continued = false;
};

struct LaidOutPage {
  std::vector<PlacedItem> items;
};

struct LaidOutReport {
  const Report* report = nullptr;  // borrowed: the report laid out
  PageSettings page;
  std::vector<LaidOutPage> pages;
  int copies = 1;  // what printing asks the printer for; the preview too
};

// Takes a report's pages one by one as a layout finishes them (a PDF writer,
// a printer, a spool). The layout calls Begin once, Take for every page in
// order and End after the last; a layout that raises calls no End.
class PageSink {
 public:
  PageSink() = default;
  PageSink(const PageSink&) = delete;
  PageSink& operator=(const PageSink&) = delete;
  virtual ~PageSink();

  // `report` says what is laid out (its report, paper and copies) and holds
  // no pages; it lives until End. `page_count` is the number of pages that
  // follow when known (a spool's), 0 when not (a layout's).
  virtual void Begin(const LaidOutReport& report, std::size_t page_count) = 0;
  // `page` is the next page, numbered from 0 by `index`. Its page numbers
  // are filled in; the variables that need the page count ("Page n of m")
  // are blank until a PageSpool fills them.
  virtual void Take(LaidOutPage& page, std::size_t index) = 0;
  virtual void End(std::size_t page_count) = 0;
};

// Fills the page variables of `page`, page `index` (from 0) of `count`.
void FillPageVariables(LaidOutPage& page, std::size_t index, std::size_t count);
// Whether the page variable shows the page count; only those wait for the
// last page.
bool NeedsPageCount(const Component& component);

struct LayoutOptions {
  // For the date and time variables; the time of the layout when not given.
  std::optional<rtl::TDateTime> print_time;
  ScriptHook* hook = nullptr;  // null: computed variables print blank
  // Stepped once per record of the main pipeline (ReportPhase::Layout); a
  // cancel raises EReportCancelled. Null: no progress.
  ReportProgress* progress = nullptr;
  // Borrowed. Null: texts keep their boxes (nothing stretches) and the
  // painter breaks memos into lines itself.
  const TextMeasure* measure = nullptr;
  // Borrowed. Null: the result keeps every page. Set: each page goes to the
  // sink once finished and the result keeps none.
  PageSink* sink = nullptr;
};

// Borrows `report` (the result points into it) and reads the pipelines.
// Throws EReportError when a band (at its template height) is taller than the
// room a page leaves it, or a component or group names a pipeline or field
// that was not supplied (a field by its template line), and EReportCancelled
// when the progress asks to stop.
LaidOutReport LayoutReport(const Report& report, const PipelineSet& pipelines,
                           const LayoutOptions& options = {});

}  // namespace zin::reports
