/*
 * Turns a parsed template tree into the Report that a layout works from, checking values as it
 * copies them. LoadReport parses a file and hands its root to BuildReport, which walks down
 * through groups, bands, sub-reports and components, each reader returning a filled value to its
 * caller. A wrong value or a misplaced object stops the build with an EReportError that names the
 * template line; an unknown property name only adds a warning. Warnings reach the report through a
 * thread-local pointer that BuildReport sets before the first reader runs. Pipeline and field
 * names are stored as text and not looked up here.
 */
#include "commons/reports/ReportModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "rtl/SysUtils.h"

namespace zin::reports {

namespace {

// Larger than any paper a printer takes; keeps hostile sizes from making the
// layout loop or the painter allocate absurdly.
constexpr double kMaxMeasure = 5000;

// Being [[noreturn]], this lets Word and ComponentKindOf end in a call to it without a return
// value after it.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw EReportError("Template line " + std::to_string(line) + ": " + what);
}

// Accepts decimal text and Delphi-style hexadecimal, where a leading '$' stands for the base:
// "$FF" gives 255 and "12.5" gives 12.5. The result is a double in both cases, so callers that
// need a range or a whole number check or convert it themselves.
double Number(const TemplateProperty& p) {
  if (p.value.kind != TemplateValue::Kind::Number)
    Fail(p.line, "'" + p.name + "' must be a number");
  const std::string& text = p.value.text;
  const double value = text[0] == '$'
                           ? static_cast<double>(std::strtoull(text.c_str() + 1, nullptr, 16))
                           : std::strtod(text.c_str(), nullptr);
  // strtod turns a decimal too large for a double, such as 1e999, into infinity; it is stopped
  // here, so callers need only compare against their limits.
  if (!std::isfinite(value)) Fail(p.line, "'" + p.name + "' is out of range");
  return value;
}

// A length in millimetres, both ends of the range included: 0 and 5000 pass, -1 and 5000.5 fail.
double Measure(const TemplateProperty& p) {
  const double value = Number(p);
  if (value < 0 || value > kMaxMeasure) {
    Fail(p.line,
         "'" + p.name + "' must be between 0 and " + std::to_string(int(kMaxMeasure)) + " mm");
  }
  return value;
}

std::string Text(const TemplateProperty& p) {
  if (p.value.kind != TemplateValue::Kind::String)
    Fail(p.line, "'" + p.name + "' must be a string");
  return p.value.text;
}

// Maps an identifier to its value by a table of words, ignoring case. A value of another kind,
// such as the quoted string 'True', skips the search and ends in the same error as an unknown
// word, whose text lists the words in table order.
template <typename E>
E Word(const TemplateProperty& p, std::initializer_list<std::pair<const char*, E>> words) {
  if (p.value.kind == TemplateValue::Kind::Identifier) {
    for (const auto& [word, value] : words) {
      if (rtl::SameText(p.value.text, word)) return value;
    }
  }
  std::string allowed;
  for (const auto& entry : words)
    allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
  Fail(p.line, "'" + p.name + "' must be one of " + allowed);
}

bool Flag(const TemplateProperty& p) { return Word<bool>(p, {{"True", true}, {"False", false}}); }

std::uint32_t Color(const TemplateProperty& p) {
  const double value = Number(p);
  // The range is checked before the cast because converting a negative or too large double to an
  // unsigned integer is undefined. The largest value let through, $FFFFFF, fits easily in 32 bits.
  if (value < 0 || value > 0xFFFFFF)
    Fail(p.line, "'" + p.name + "' must be a colour $000000 to $FFFFFF");
  return static_cast<std::uint32_t>(value);
}

// Calls `apply` for each property of `object` whose name is in the list, so a
// property read twice keeps its last value, as the designer would.
template <typename F>
void ForEach(const TemplateObject& object, F&& apply) {
  // Passes the name upper-cased, so the names the callbacks compare with must be written in
  // capitals; a mixed-case literal there would never match. Properties arrive in template order,
  // which is what makes the later of two assignments win.
  for (const TemplateProperty& p : object.properties) apply(rtl::UpperCase(p.name), p);
}

// The properties each kind of object takes, upper-cased. A sub-report's
// `DataPipeline` is the designer's, kept in templates for the runner's line
// scans.
const std::vector<std::string_view> kReportProperties = {
    "PAPERNAME", "PAPERWIDTH", "PAPERHEIGHT", "ORIENTATION", "MARGINTOP", "MARGINBOTTOM",
    "MARGINLEFT", "MARGINRIGHT", "DATAPIPELINENAME", "ARCHIVEFILENAME",
    // The data layout the template was made for; the executors read it from
    // the text (older grave templates are re-bound), the layout does not.
    "VERSION"};
// This list only silences the warning; the value is picked up in ReadBand. A new property needs an
// entry in both places, and the same goes for the other lists and their readers.
const std::vector<std::string_view> kBandProperties = {"HEIGHT", "VISIBLE", "DATAPIPELINENAME"};
const std::vector<std::string_view> kGroupProperties = {
    "BREAKNAME",   "NEWPAGE", "NEWPAGEFIELD", "NEWPAGEPIPELINENAME", "REPRINTONSUBSEQUENTPAGE",
    "KEEPTOGETHER"};
const std::vector<std::string_view> kSubReportProperties = {"DATAPIPELINENAME", "DATAPIPELINE",
                                                            "MASTERFIELDS", "DETAILFIELDS"};
// One list serves all component kinds, so a property that belongs to another kind, such as Shape
// on a label, is stored without a warning.
const std::vector<std::string_view> kComponentProperties = {
    "USERNAME",      "LEFT",          "TOP",        "WIDTH",
    "HEIGHT",        "VISIBLE",       "CAPTION",    "DATAPIPELINENAME",
    "DATAFIELD",     "DISPLAYFORMAT", "WEIGHT",     "BRUSH.COLOR",
    "ALIGNMENT",     "VARTYPE",       "POSITION",   "SHAPE",
    "LINES.STRINGS", "SAVE",          "EXPRESSION", "ONCALC.STRINGS",
    "PICTURE.DATA",  "FONT.NAME",     "FONT.SIZE",  "FONT.COLOR",
    "FONT.STYLE",    "STRETCH",       "WORDWRAP"};

// Names each property of `object` that is not among `known`.
void WarnUnknown(const TemplateObject& object, const std::vector<std::string_view>& known,
                 std::vector<std::string>& warnings) {
  for (const TemplateProperty& p : object.properties) {
    const std::string name = rtl::UpperCase(p.name);
    // Names are compared in capitals, so the entries of the lists must be upper-case too, or a
    // known property would be reported as ignored.
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    warnings.push_back("Template line " + std::to_string(p.line) + ": '" + p.name + "' of '" +
                       object.name + "' is not a property of a " + object.class_name +
                       "; it is ignored");
  }
}

// Where the readers below put the warnings of the report being built.
thread_local std::vector<std::string>* g_warnings = nullptr;

// Does nothing unless a BuildReport is running on this thread, since the target pointer is null
// outside one.
void Warn(const TemplateObject& object, const std::vector<std::string_view>& known) {
  if (g_warnings != nullptr) WarnUnknown(object, known, *g_warnings);
}

// Runs its own pass over the component's properties and starts from FontSpec's defaults, so a
// template that gives only Font.Size keeps the default name, colour and style.
FontSpec ReadFont(const TemplateObject& object) {
  FontSpec font;
  ForEach(object, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "FONT.NAME") font.name = Text(p);
    if (name == "FONT.SIZE") {
      font.size = Number(p);
      if (font.size <= 0 || font.size > 500) Fail(p.line, "'Font.Size' must be between 1 and 500");
    }
    if (name == "FONT.COLOR") font.color = Color(p);
    if (name == "FONT.STYLE") {
      if (p.value.kind != TemplateValue::Kind::Set) Fail(p.line, "'Font.Style' must be a set");
      for (const std::string& item : p.value.set_items) {
        // Wraps the set's item in a temporary identifier property with the same name and line, so
        // that Word can match it and an unknown style is reported like any other wrong word.
        const TemplateProperty style{
            p.name, {TemplateValue::Kind::Identifier, item, {}, {}}, p.line};
        // Word returns one value per item and the flags gather them: [fsBold, fsUnderline] yields
        // 1 and then 4, which turns on bold and underline and leaves italic alone.
        const int bit = Word<int>(style, {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}});
        font.bold |= bit == 1;
        font.italic |= bit == 2;
        font.underline |= bit == 4;
      }
    }
  });
  return font;
}

// Matches the class name without regard to case. Sub-reports are absent from the table because
// ReadBand takes them out before it calls ReadComponent; anything else unknown is an error, not a
// warning.
ComponentKind ComponentKindOf(const TemplateObject& object) {
  static const std::pair<const char*, ComponentKind> kKinds[] = {
      {"TRptLabel", ComponentKind::Label},
      {"TRptDBText", ComponentKind::DBText},
      {"TRptSystemVariable", ComponentKind::SystemVariable},
      {"TRptVariable", ComponentKind::Variable},
      {"TRptMemo", ComponentKind::Memo},
      {"TRptDBMemo", ComponentKind::DBMemo},
      {"TRptLine", ComponentKind::Line},
      {"TRptShape", ComponentKind::Shape},
      {"TRptImage", ComponentKind::Image},
      {"TRptDBImage", ComponentKind::DBImage}};
  for (const auto& [class_name, kind] : kKinds) {
    if (rtl::SameText(object.class_name, class_name)) return kind;
  }
  Fail(object.line,
       "'" + object.name + "' is of the class " + object.class_name + ", which a band cannot hold");
}

// Fills a component of any kind through one set of name tests. Properties are stored whatever the
// kind, and only the check at the end depends on it.
Component ReadComponent(const TemplateObject& object) {
  if (!object.children.empty()) Fail(object.children[0].line, "a component cannot hold objects");
  Warn(object, kComponentProperties);
  Component c;
  c.kind = ComponentKindOf(object);
  c.name = object.name;
  c.line = object.line;
  c.font = ReadFont(object);
  ForEach(object, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "USERNAME") c.user_name = Text(p);
    if (name == "LEFT") c.left = Measure(p);
    if (name == "TOP") c.top = Measure(p);
    if (name == "WIDTH") c.width = Measure(p);
    if (name == "HEIGHT") c.height = Measure(p);
    if (name == "VISIBLE") c.visible = Flag(p);
    if (name == "CAPTION") c.caption = Text(p);
    if (name == "DATAPIPELINENAME") c.pipeline = Text(p);
    if (name == "DATAFIELD") c.field = Text(p);
    if (name == "DISPLAYFORMAT") c.display_format = Text(p);
    if (name == "WEIGHT") c.weight = Measure(p);
    if (name == "BRUSH.COLOR") c.brush_color = Color(p);
    if (name == "ALIGNMENT") {
      c.alignment = Word<Alignment>(p, {{"taLeftJustify", Alignment::Left},
                                        {"taCenter", Alignment::Center},
                                        {"taRightJustify", Alignment::Right}});
    }
    if (name == "VARTYPE") {
      c.variable = Word<SystemVariable>(p, {{"vtPageNo", SystemVariable::PageNo},
                                            {"vtPageNoDesc", SystemVariable::PageNoDesc},
                                            {"vtPageSet", SystemVariable::PageSet},
                                            {"vtPageSetDesc", SystemVariable::PageSetDesc},
                                            {"vtPageCount", SystemVariable::PageCount},
                                            {"vtDate", SystemVariable::Date},
                                            {"vtTime", SystemVariable::Time},
                                            {"vtDateTime", SystemVariable::DateTime}});
    }
    if (name == "POSITION") {
      c.line_position = Word<LinePosition>(p, {{"lpTop", LinePosition::Top},
                                               {"lpBottom", LinePosition::Bottom},
                                               {"lpLeft", LinePosition::Left},
                                               {"lpRight", LinePosition::Right}});
    }
    if (name == "SHAPE") {
      c.shape = Word<ShapeKind>(p, {{"stRectangle", ShapeKind::Rectangle},
                                    {"stRoundRect", ShapeKind::RoundRect},
                                    {"stEllipse", ShapeKind::Ellipse}});
    }
    if (name == "LINES.STRINGS") {
      if (p.value.kind != TemplateValue::Kind::List) Fail(p.line, "'Lines.Strings' must be a list");
      // Emptied first so that a repeated property replaces the earlier lines instead of adding to
      // them; OnCalc.Strings below does the same with the script.
      c.lines.clear();
      for (const TemplateValue& item : p.value.items) {
        if (item.kind != TemplateValue::Kind::String)
          Fail(p.line, "'Lines.Strings' must hold strings");
        c.lines.push_back(item.text);
      }
    }
    if (name == "SAVE") c.save = Flag(p);
    if (name == "STRETCH") c.stretch = Flag(p);
    if (name == "WORDWRAP") c.word_wrap = Flag(p);
    // Turns a bare expression into a script body: "a + b" becomes "return (a + b", a line break
    // and ");". The break keeps the closing part off the expression's last line, so a line comment
    // there cannot swallow it. OnCalc.Strings writes the same member, so whichever property comes
    // later in the template decides the script.
    if (name == "EXPRESSION") c.script = "return (" + Text(p) + "\n);";
    if (name == "ONCALC.STRINGS") {
      if (p.value.kind != TemplateValue::Kind::List)
        Fail(p.line, "'OnCalc.Strings' must be a list");
      c.script.clear();
      for (const TemplateValue& item : p.value.items) {
        if (item.kind != TemplateValue::Kind::String)
          Fail(p.line, "'OnCalc.Strings' must hold strings");
        // Each string becomes one line of the script, with a line break after the last one too.
        c.script += item.text + "\n";
      }
    }
    if (name == "PICTURE.DATA") {
      if (p.value.kind != TemplateValue::Kind::Binary)
        Fail(p.line, "'Picture.Data' must be binary");
      c.picture = p.value.text;
    }
  });
  // The data-bound kinds must name a field, and this is checked after the pass because DataField
  // may stand anywhere among the properties. An empty pipeline name is let through.
  const bool bound = c.kind == ComponentKind::DBText || c.kind == ComponentKind::DBMemo ||
                     c.kind == ComponentKind::DBImage;
  if (bound && c.field.empty()) Fail(object.line, "'" + c.name + "' names no DataField");
  return c;
}

// "GraveID, Section" -> {"GraveID", "Section"}; blank -> none.
std::vector<std::string> FieldList(const TemplateProperty& p) {
  std::vector<std::string> fields;
  const std::string text = Text(p);
  // The bound is <= so that blank text still makes one harmless pass; after the last piece start
  // becomes size + 1, which ends the loop. For "A, B" the pieces are "A" and " B", and Trim
  // removes the blank. Empty pieces are dropped, so "A,,B" gives two fields.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string field = rtl::Trim(std::string_view(text).substr(start, comma - start));
    if (!field.empty()) fields.push_back(field);
    start = comma + 1;
  }
  return fields;
}

// Declared ahead because the two readers call each other: a band may hold sub-reports, and a
// sub-report is made of bands, so sub-reports can nest.
Band ReadBand(const TemplateObject& object, BandKind kind);

// Reads the properties first, as the bands below take their default pipeline from them. The
// pipeline and a detail band are required; title and summary may be missing.
SubReport ReadSubReport(const TemplateObject& object) {
  Warn(object, kSubReportProperties);
  SubReport sub;
  sub.name = object.name;
  sub.line = object.line;
  ForEach(object, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "DATAPIPELINENAME") sub.pipeline = Text(p);
    if (name == "MASTERFIELDS") sub.master_fields = FieldList(p);
    if (name == "DETAILFIELDS") sub.detail_fields = FieldList(p);
  });
  if (sub.pipeline.empty())
    Fail(object.line, "sub-report '" + object.name + "' names no DataPipelineName");
  // Compares the counts after FieldList has dropped empty pieces. Two empty lists are equal and
  // pass, so a sub-report need not name any master fields.
  if (sub.master_fields.size() != sub.detail_fields.size()) {
    Fail(object.line,
         "sub-report '" + object.name + "' must name as many DetailFields as MasterFields");
  }
  for (const TemplateObject& child : object.children) {
    const std::string class_name = rtl::UpperCase(child.class_name);
    // Points at the member of `sub` that the child's class selects, so the duplicate check and the
    // reading are written once for all three bands. The else branch throws, so it is never null
    // past the chain.
    std::optional<Band>* slot = nullptr;
    BandKind kind = BandKind::Detail;
    if (class_name == "TRPTTITLEBAND") {
      slot = &sub.title, kind = BandKind::Title;
    } else if (class_name == "TRPTDETAILBAND") {
      slot = &sub.detail, kind = BandKind::Detail;
    } else if (class_name == "TRPTSUMMARYBAND") {
      slot = &sub.summary, kind = BandKind::Summary;
    } else {
      Fail(child.line,
           "a sub-report holds only title, detail and summary bands, not '" + child.name + "'");
    }
    if (*slot) Fail(child.line, "a second band like '" + (*slot)->name + "': '" + child.name + "'");
    *slot = ReadBand(child, kind);
    // Done after ReadBand, which leaves the name empty when the band gives none. A band that names
    // its own pipeline keeps it.
    if ((*slot)->pipeline.empty()) (*slot)->pipeline = sub.pipeline;
  }
  if (!sub.detail) Fail(object.line, "sub-report '" + object.name + "' has no detail band");
  return sub;
}

// Sub-reports and components go into separate lists. Each list keeps the template's order, but how
// the two were interleaved is not recorded.
Band ReadBand(const TemplateObject& object, BandKind kind) {
  Warn(object, kBandProperties);
  Band band;
  band.kind = kind;
  band.name = object.name;
  ForEach(object, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "HEIGHT") band.height = Measure(p);
    if (name == "VISIBLE") band.visible = Flag(p);
    if (name == "DATAPIPELINENAME") band.pipeline = Text(p);
  });
  for (const TemplateObject& child : object.children) {
    if (rtl::SameText(child.class_name, "TRptSubReport")) {
      // The check uses the kind passed in by the caller, so it covers both page bands before the
      // sub-report is read.
      if (kind == BandKind::PageHeader || kind == BandKind::PageFooter) {
        Fail(child.line, "sub-report '" + child.name + "' cannot sit in the page header or footer");
      }
      band.sub_reports.push_back(ReadSubReport(child));
    } else {
      band.components.push_back(ReadComponent(child));
    }
  }
  return band;
}

// Fills a slot at most once; a second band of the same kind is an error naming both bands, not a
// silent replacement.
void Place(std::optional<Band>& slot, const TemplateObject& object, BandKind kind) {
  if (slot) Fail(object.line, "a second band like '" + slot->name + "': '" + object.name + "'");
  slot = ReadBand(object, kind);
}

// Only BreakName is required. Header and footer are optional and each may appear once, so a group
// with neither band is accepted and can still carry its page settings.
Group ReadGroup(const TemplateObject& object) {
  Warn(object, kGroupProperties);
  Group group;
  group.name = object.name;
  ForEach(object, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "BREAKNAME") group.break_field = Text(p);
    if (name == "NEWPAGE") group.new_page = Flag(p);
    if (name == "NEWPAGEFIELD") group.new_page_field = Text(p);
    if (name == "NEWPAGEPIPELINENAME") group.new_page_pipeline = Text(p);
    if (name == "REPRINTONSUBSEQUENTPAGE") group.reprint_on_subsequent_page = Flag(p);
    if (name == "KEEPTOGETHER") group.keep_together = Flag(p);
  });
  if (group.break_field.empty())
    Fail(object.line, "group '" + object.name + "' names no BreakName");
  for (const TemplateObject& child : object.children) {
    if (rtl::SameText(child.class_name, "TRptGroupHeaderBand")) {
      Place(group.header, child, BandKind::GroupHeader);
    } else if (rtl::SameText(child.class_name, "TRptGroupFooterBand")) {
      Place(group.footer, child, BandKind::GroupFooter);
    } else {
      Fail(child.line, "a group holds only its header and footer bands, not '" + child.name + "'");
    }
  }
  return group;
}

void ReadPage(const TemplateObject& root, PageSettings& page) {
  // Collected apart from `page` so that a size the template does not give leaves the default
  // there. PaperName sets both and PaperWidth or PaperHeight one of them, so the later property
  // wins where they overlap.
  std::optional<double> width, height;
  ForEach(root, [&](const std::string& name, const TemplateProperty& p) {
    if (name == "PAPERNAME") {
      const std::string paper = rtl::UpperCase(Text(p));
      if (paper == "LETTER") {
        width = 215.9, height = 279.4;
      } else if (paper == "LEGAL") {
        width = 215.9, height = 355.6;
      } else if (paper == "A4") {
        width = 210, height = 297;
      } else {
        Fail(p.line, "unknown paper '" + Text(p) +
                         "' (Letter, Legal or A4, or PaperWidth and PaperHeight)");
      }
    }
    if (name == "PAPERWIDTH") width = Measure(p);
    if (name == "PAPERHEIGHT") height = Measure(p);
    if (name == "ORIENTATION") {
      page.landscape = Word<bool>(p, {{"poPortrait", false}, {"poLandscape", true}});
    }
    if (name == "MARGINTOP") page.margin_top = Measure(p);
    if (name == "MARGINBOTTOM") page.margin_bottom = Measure(p);
    if (name == "MARGINLEFT") page.margin_left = Measure(p);
    if (name == "MARGINRIGHT") page.margin_right = Measure(p);
  });
  if (width) page.width = *width;
  if (height) page.height = *height;
  // Swapped only after all properties are read, so Orientation may come before or after the paper
  // size. Sizes are therefore given as for portrait: landscape Letter goes from 215.9 x 279.4 to
  // 279.4 x 215.9.
  if (page.landscape) std::swap(page.width, page.height);
  // Measured against the page as turned, and margins that use it up exactly fail too. Left and
  // right margins of 105 mm each are refused on upright A4 (210 >= 210) but pass on landscape A4,
  // which is 297 mm wide.
  if (page.margin_left + page.margin_right >= page.width ||
      page.margin_top + page.margin_bottom >= page.height) {
    Fail(root.line, "the margins leave no room on the page");
  }
}

}  // namespace

// Takes the tree's root, which must be a TRptReport, and returns a complete Report or throws; no
// half-built report reaches the caller.
Report BuildReport(const TemplateObject& root) {
  if (!rtl::SameText(root.class_name, "TRptReport")) {
    Fail(root.line, "a template begins with a TRptReport object, not " + root.class_name);
  }
  Report report;
  report.name = root.name;
  // The readers add to this report's warnings while it is built.
  struct WarningsTarget {
    // Set in a constructor and cleared in a destructor so that the pointer is reset even when a
    // reader throws; otherwise it would go on pointing at the warnings of a destroyed report. The
    // destructor stores null and not the previous value, so builds on one thread must not be
    // nested.
    explicit WarningsTarget(std::vector<std::string>* target) { g_warnings = target; }
    ~WarningsTarget() { g_warnings = nullptr; }
  } target(&report.warnings);
  Warn(root, kReportProperties);
  ReadPage(root, report.page);
  if (const TemplateProperty* p = root.Find("DataPipelineName")) report.pipeline = Text(*p);
  if (const TemplateProperty* p = root.Find("ArchiveFileName")) {
    const std::string title = Text(*p);
    // Keeps what stands before the first '&': "Burials & Plots" gives "Burials". Without an '&'
    // find returns npos and substr keeps the whole text. A name that begins with '&' leaves the
    // title empty.
    report.document_title = rtl::Trim(title.substr(0, title.find('&')));
  }
  for (const TemplateObject& child : root.children) {
    const std::string class_name = rtl::UpperCase(child.class_name);
    if (class_name == "TRPTTITLEBAND") {
      Place(report.title, child, BandKind::Title);
    } else if (class_name == "TRPTHEADERBAND") {
      Place(report.page_header, child, BandKind::PageHeader);
    } else if (class_name == "TRPTDETAILBAND") {
      Place(report.detail, child, BandKind::Detail);
    } else if (class_name == "TRPTSUMMARYBAND") {
      Place(report.summary, child, BandKind::Summary);
    } else if (class_name == "TRPTFOOTERBAND") {
      Place(report.page_footer, child, BandKind::PageFooter);
    } else if (class_name == "TRPTGROUP") {
      // Groups are the one child that may repeat; they are kept in template order, while the bands
      // go through Place and may appear once each.
      report.groups.push_back(ReadGroup(child));
    } else {
      Fail(child.line, "'" + child.name + "' is of the class " + child.class_name +
                           ", which a report cannot hold");
    }
  }
  return report;
}

// Parses and builds in one step, and errors from either pass through to the caller. Only this way
// of loading knows a file name, so a report made directly by BuildReport may have an empty title.
Report LoadReport(const std::string& file_name) {
  Report report = BuildReport(ReadTemplateFile(file_name));
  // Covers a missing ArchiveFileName as well as one that came out empty. The stem drops the folder
  // and the last extension, so "forms/lots.v2.rpt" gives "lots.v2".
  if (report.document_title.empty())
    report.document_title = std::filesystem::path(file_name).stem().string();
  return report;
}

}  // namespace zin::reports
