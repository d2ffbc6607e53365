#include "commons/reports/ReportLayout.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <utility>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

ScriptHook::~ScriptHook() = default;

void ScriptHook::SetRecordsReader(const RecordsReader*) {}

TextMeasure::~TextMeasure() = default;

PageSink::~PageSink() = default;

namespace {

// The length of the longest start of `word` (at least its first character)
// that fits in `width`, cut at a whole UTF-8 character.
std::size_t FittingPrefix(const TextMeasure& measure, const FontSpec& font, double width,
                          const std::string& word) {
  const auto next = [&](std::size_t at) {
    ++at;
    while (at < word.size() && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  std::size_t fits = next(0);
  while (fits < word.size()) {
    const std::size_t longer = next(fits);
    if (measure.TextWidth(font, word.substr(0, longer)) > width) break;
    fits = longer;
  }
  return fits;
}

void WrapParagraph(const TextMeasure& measure, const FontSpec& font, double width,
                   const std::string& paragraph, std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t blank = paragraph.find(' ', start);
    if (blank == std::string::npos) blank = paragraph.size();
    std::string word = paragraph.substr(start, blank - start);
    start = blank + 1;
    if (word.empty() && !line.empty()) continue;  // runs of blanks break once
    const std::string joined = line.empty() ? word : line + ' ' + word;
    if (line.empty() || measure.TextWidth(font, joined) <= width) {
      line = joined;
    } else {
      lines.push_back(std::move(line));
      line = std::move(word);
    }
    // A word wider than the box breaks within itself.
    while (line.size() > 1 && measure.TextWidth(font, line) > width) {
      const std::size_t fits = FittingPrefix(measure, font, width, line);
      if (fits >= line.size()) break;
      lines.push_back(line.substr(0, fits));
      line.erase(0, fits);
    }
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> WrapLines(const TextMeasure& measure, const FontSpec& font, double width,
                                   const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    WrapParagraph(measure, font, width, paragraph, lines);
    if (end == text.size()) break;
    start = end + 1;
  }
  // A final line break opens no further line.
  if (lines.size() > 1 && lines.back().empty() && text.back() == '\n') lines.pop_back();
  return lines;
}

namespace {

// Template measures carry two decimals; edges closer than this meet.
constexpr double kSameEdge = 0.001;

bool IsPageVariable(const Component& c) {
  if (c.kind != ComponentKind::SystemVariable) return false;
  switch (c.variable) {
    case SystemVariable::Date:
    case SystemVariable::Time:
    case SystemVariable::DateTime:
      return false;
    default:
      return true;
  }
}

std::string PageVariableText(SystemVariable variable, std::size_t page, std::size_t count) {
  const std::string n = std::to_string(page);
  const std::string m = std::to_string(count);
  switch (variable) {
    case SystemVariable::PageNo:
      return n;
    case SystemVariable::PageNoDesc:
      return "Page " + n;
    case SystemVariable::PageSet:
      return n + " of " + m;
    case SystemVariable::PageSetDesc:
      return "Page " + n + " of " + m;
    case SystemVariable::PageCount:
      return m;
    default:
      return {};
  }
}

}  // namespace

bool NeedsPageCount(const Component& component) {
  if (component.kind != ComponentKind::SystemVariable) return false;
  switch (component.variable) {
    case SystemVariable::PageSet:
    case SystemVariable::PageSetDesc:
    case SystemVariable::PageCount:
      return true;
    default:
      return false;
  }
}

void FillPageVariables(LaidOutPage& page, std::size_t index, std::size_t count) {
  for (PlacedItem& item : page.items) {
    if (IsPageVariable(*item.component))
      item.text = PageVariableText(item.component->variable, index + 1, count);
  }
}

namespace {

std::string FormatValue(const rtl::Variant& value, const std::string& display_format) {
  switch (value.VarType()) {
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
    case rtl::TVarType::varDouble:
    case rtl::TVarType::varCurrency:
      if (!display_format.empty()) return rtl::FormatFloat(display_format, value.AsDouble());
      break;
    case rtl::TVarType::varDate:
      if (!display_format.empty()) return rtl::FormatDateTime(display_format, value.AsDateTime());
      break;
    default:
      break;
  }
  return rtl::VarToStr(value);
}

class Layouter {
 public:
  Layouter(const Report& report, const PipelineSet& pipelines, const LayoutOptions& options)
      : report_(report), pipelines_(pipelines), options_(options) {}

  LaidOutReport Run() {
    const PageSettings& page = report_.page;
    result_.report = &report_;
    result_.page = page;
    body_bottom_ = page.height - page.margin_bottom - Height(report_.page_footer);
    if (page.margin_top + Height(report_.page_header) >= body_bottom_) {
      throw EReportError("The page header and footer of report '" + report_.name +
                         "' leave no room for other bands");
    }
    main_name_ = report_.detail && !report_.detail->pipeline.empty() ? report_.detail->pipeline
                                                                     : report_.pipeline;
    main_ = main_name_.empty() ? nullptr : &Pipeline(main_name_);
    const std::size_t records = main_ ? main_->RecordCount() : 0;
    const std::optional<std::size_t> first = records ? std::optional<std::size_t>(0) : std::nullopt;
    const std::optional<std::size_t> last =
        records ? std::optional<std::size_t>(records - 1) : std::nullopt;

    print_time_ = options_.print_time ? *options_.print_time : rtl::Now();
    // The hook outlives the layout; it must not keep a reader of this one.
    struct ReaderGuard {
      ScriptHook* hook;
      ~ReaderGuard() {
        if (hook) hook->SetRecordsReader(nullptr);
      }
    } guard{options_.hook};
    const ScriptHook::RecordsReader records_now = [this](const DataPipeline& pipeline) {
      return RecordsNow(pipeline);
    };
    if (options_.hook) options_.hook->SetRecordsReader(&records_now);
    if (options_.sink) {
      header_.report = result_.report;
      header_.page = result_.page;
      options_.sink->Begin(header_, 0);
    }
    StartPage();
    if (report_.title) Emit(*report_.title, first);
    if (report_.detail) EmitDetails(records);
    if (report_.summary) Emit(*report_.summary, last);
    FinishPage();
    if (options_.sink) {
      HandOverPage();
      options_.sink->End(handed_over_);
    } else {
      ResolvePageVariables();
    }
    return std::move(result_);
  }

 private:
  static double Height(const std::optional<Band>& band) {
    return band && band->visible ? band->height : 0;
  }

  const DataPipeline& Pipeline(const std::string& name) const {
    const DataPipeline* pipeline = pipelines_.Find(name);
    if (!pipeline) {
      throw EReportError("Report '" + report_.name + "' prints the pipeline '" + name +
                         "', which the run did not supply");
    }
    return *pipeline;
  }

  void EmitDetails(std::size_t records) {
    if (!main_) {
      if (!report_.groups.empty()) {
        throw EReportError("Group '" + report_.groups[0].name + "' of report '" + report_.name +
                           "' needs a pipeline for its detail band");
      }
      Emit(*report_.detail, std::nullopt);
      return;
    }
    for (const Group& group : report_.groups) {
      const std::optional<std::size_t> index = main_->FieldIndex(group.break_field);
      if (!index) {
        throw EReportError("Group '" + group.name + "' breaks on the field '" + group.break_field +
                           "', which the pipeline '" + main_name_ + "' lacks");
      }
      break_fields_.push_back(*index);
    }
    const std::size_t groups = report_.groups.size();
    for (std::size_t record = 0; record < records; ++record) {
      StepReport(options_.progress, ReportPhase::Layout, record, records);
      const std::size_t changed = record == 0 ? 0 : FirstChangedGroup(record, 0);
      if (record > 0 && changed < groups) {
        EmitFooters(changed, record - 1);
        open_groups_ = changed;
        for (std::size_t g = changed; g < groups; ++g) {
          if (StartsPage(report_.groups[g], record)) {
            NewPage();
            break;
          }
        }
      }
      group_record_ = record;
      for (std::size_t g = changed; g < groups; ++g) {
        if (report_.groups[g].keep_together) KeepTogether(g, record, records);
        if (report_.groups[g].header) Emit(*report_.groups[g].header, record);
        open_groups_ = g + 1;
      }
      Emit(*report_.detail, record);
    }
    if (records > 0) EmitFooters(0, records - 1);
    open_groups_ = 0;
    StepReport(options_.progress, ReportPhase::Layout, records, records);
  }

  // Whether a new value of `group`, first at `record`, starts a new page:
  // always, or as a field of the record (or another pipeline) says.
  bool StartsPage(const Group& group, std::size_t record) const {
    if (group.new_page) return true;
    if (group.new_page_field.empty()) return false;
    const rtl::Variant value =
        Field(group.new_page_pipeline, group.new_page_field, *report_.detail, record, 0);
    if (value.IsNull() || value.IsEmpty()) return false;
    if (value.VarType() == rtl::TVarType::varBoolean) return value.AsBoolean();
    const std::string word = rtl::UpperCase(rtl::Trim(rtl::VarToStr(value)));
    return word == "Y" || word == "YES" || word == "T" || word == "TRUE" || word == "1";
  }

  // The outermost group, from `from` on, whose break field differs between
  // `record` and the record before it; the group count when none does.
  std::size_t FirstChangedGroup(std::size_t record, std::size_t from) const {
    for (std::size_t g = from; g < break_fields_.size(); ++g) {
      if (rtl::VarToStr(main_->Value(record, break_fields_[g])) !=
          rtl::VarToStr(main_->Value(record - 1, break_fields_[g])))
        return g;
    }
    return break_fields_.size();
  }

  // Starts a new page before group `g`, which opens at record `begin`, when
  // the group does not fit in the rest of this page but fits on a fresh one.
  void KeepTogether(std::size_t g, std::size_t begin, std::size_t records) {
    if (!page_has_body_) return;
    std::size_t end = begin + 1;
    while (end < records && FirstChangedGroup(end, 0) > g) ++end;
    const double height = MeasureGroup(g, begin, end);
    if (y_ + height <= body_bottom_) return;
    if (FreshTop(g) + height <= body_bottom_) NewPage();
  }

  // Where the bands of a new page start: below the page header and the
  // reprinted headers of the outermost `groups` groups.
  double FreshTop(std::size_t groups) const {
    double top = report_.page.margin_top + Height(report_.page_header);
    for (std::size_t outer = 0; outer < groups; ++outer) {
      const Group& group = report_.groups[outer];
      if (group.reprint_on_subsequent_page) top += Height(group.header);
    }
    return top;
  }

  // The height group `g` takes over records [begin, end): its header, the
  // inner groups' headers and footers, the detail bands with their
  // sub-reports and its footer. Places nothing and runs no script.
  double MeasureGroup(std::size_t g, std::size_t begin, std::size_t end) {
    measuring_ = true;
    measured_ = 0;
    const std::size_t groups = report_.groups.size();
    if (report_.groups[g].header) Emit(*report_.groups[g].header, begin);
    for (std::size_t record = begin; record < end; ++record) {
      const std::size_t changed = record == begin ? g + 1 : FirstChangedGroup(record, g + 1);
      if (record > begin && changed < groups) EmitFooters(changed, record - 1);
      for (std::size_t inner = changed; inner < groups; ++inner) {
        if (report_.groups[inner].header) Emit(*report_.groups[inner].header, record);
      }
      Emit(*report_.detail, record);
    }
    EmitFooters(g, end - 1);
    measuring_ = false;
    return measured_;
  }

  // Innermost first, down to the outermost group that closes.
  void EmitFooters(std::size_t outermost, std::size_t record) {
    for (std::size_t g = report_.groups.size(); g-- > outermost;) {
      if (report_.groups[g].footer) Emit(*report_.groups[g].footer, record);
    }
  }

  // Gives the finished page to the sink, its page numbers filled in (the
  // page count is not known yet), and forgets it.
  void HandOverPage() {
    if (result_.pages.empty()) return;
    LaidOutPage& page = result_.pages.back();
    for (PlacedItem& item : page.items) {
      if (IsPageVariable(*item.component) && !NeedsPageCount(*item.component))
        item.text = PageVariableText(item.component->variable, handed_over_ + 1, 0);
    }
    options_.sink->Take(page, handed_over_);
    ++handed_over_;
    result_.pages.clear();
  }

  void StartPage() {
    if (options_.sink) HandOverPage();
    result_.pages.emplace_back();
    y_ = report_.page.margin_top;
    page_has_body_ = false;
    if (report_.page_header && report_.page_header->visible) {
      std::vector<PlacedItem> items;
      const double height = Arrange(*report_.page_header, std::nullopt, items);
      Place(items);
      y_ += height;
    }
  }

  void FinishPage() {
    if (report_.page_footer && report_.page_footer->visible) {
      y_ = body_bottom_;
      std::vector<PlacedItem> items;
      Arrange(*report_.page_footer, std::nullopt, items);
      Place(items);
    }
  }

  void NewPage() {
    if (!page_has_body_) return;
    // The page bands read the pipelines as they do outside any sub-report.
    std::vector<std::pair<const DataPipeline*, std::size_t>> rows = std::exchange(sub_rows_, {});
    FinishPage();
    StartPage();
    ReprintGroupHeaders();
    sub_rows_ = std::move(rows);
  }

  // The headers of the open groups marked to reprint, outermost first, below
  // the page header. They do not count as the page's body, so a group that
  // starts a new page right after them does not leave a page of headers only.
  void ReprintGroupHeaders() {
    for (std::size_t g = 0; g < open_groups_; ++g) {
      const Group& group = report_.groups[g];
      if (!group.reprint_on_subsequent_page || !group.header || !group.header->visible) continue;
      std::vector<PlacedItem> items;
      const double height = Arrange(*group.header, group_record_, items);
      if (y_ + height > body_bottom_) {
        throw EReportError("The repeated group headers of report '" + report_.name +
                           "' leave no room for other bands");
      }
      Place(items);
      y_ += height;
    }
  }

  void Emit(const Band& band, std::optional<std::size_t> record) {
    if (!band.visible) return;
    std::vector<PlacedItem> items;
    double height = Arrange(band, record, items);
    if (measuring_) {
      measured_ += height;
      for (const SubReport& sub : band.sub_reports) EmitSubReport(sub, band, record);
      return;
    }
    if (y_ + height > body_bottom_) {
      // A band no page could hold splits anyway: it starts here when its
      // template height fits, rather than leaving the rest of the page empty.
      const bool splits_anyway = FreshTop(open_groups_) + height > body_bottom_;
      if (!splits_anyway || y_ + band.height > body_bottom_) NewPage();
      if (y_ + band.height > body_bottom_) {
        throw EReportError("Band '" + band.name + "' of report '" + report_.name +
                           "' is taller than the room a page leaves it");
      }
    }
    // Grown taller than a whole page: the band carries on over the next pages.
    while (y_ + height > body_bottom_) {
      const double room = body_bottom_ - y_;
      if (room <= kSameEdge) {
        throw EReportError("Band '" + band.name + "' of report '" + report_.name +
                           "' is taller than the room a page leaves it");
      }
      std::vector<PlacedItem> rest;
      const double taken = SplitAt(items, room, rest);
      Place(items);
      page_has_body_ = true;
      NewPage();
      height -= taken;
      items = std::move(rest);
    }
    Place(items);
    y_ += height;
    page_has_body_ = true;
    for (const SubReport& sub : band.sub_reports) EmitSubReport(sub, band, record);
  }

  // `record` is the main pipeline's, kept so the sub-report's bands can still
  // read the record that holds them.
  void EmitSubReport(const SubReport& sub, const Band& master, std::optional<std::size_t> record) {
    const DataPipeline& pipeline = Pipeline(sub.pipeline);
    const SubReportRows& linked = LinkedRows(sub, pipeline);
    const std::vector<std::size_t>* rows = &linked.all;
    // A pipeline read per master record offers only that record's rows.
    if (const DataPipeline* read_for = pipeline.Master()) {
      const std::optional<std::size_t> at = CurrentRecord(*read_for, record);
      if (!at) return;
      rows = &pipeline.RecordsOf(*at);
    }
    std::vector<std::size_t> matching;
    if (!sub.master_fields.empty()) {
      std::vector<std::string> key;
      for (const std::string& field : sub.master_fields) {
        const rtl::Variant value = Field({}, field, master, record, sub.line);
        if (value.IsNull() || value.IsEmpty()) return;
        key.push_back(rtl::VarToStr(value));
      }
      const auto found = linked.by_key.find(key);
      if (found == linked.by_key.end()) return;
      // Both lists ascend.
      std::set_intersection(rows->begin(), rows->end(), found->second.begin(), found->second.end(),
                            std::back_inserter(matching));
      rows = &matching;
    }
    if (rows->empty()) return;
    const auto emit_at = [&](const std::optional<Band>& band, std::size_t row) {
      if (!band) return;
      sub_rows_.emplace_back(&pipeline, row);
      Emit(*band, record);
      sub_rows_.pop_back();
    };
    emit_at(sub.title, rows->front());
    const std::size_t records = main_ ? main_->RecordCount() : 0;
    for (const std::size_t row : *rows) {
      // A long sub-report under one record still hears a cancel.
      StepReport(options_.progress, ReportPhase::Layout, record.value_or(0), records);
      emit_at(sub.detail, row);
    }
    emit_at(sub.summary, rows->back());
  }

  struct SubReportRows {
    std::vector<std::size_t> all;
    std::map<std::vector<std::string>, std::vector<std::size_t>> by_key;  // detail fields' texts
  };

  // Indexed once per run: a sub-report under every record of a long main
  // pipeline would otherwise scan its whole pipeline each time. A row with a
  // null link field belongs to no record.
  const SubReportRows& LinkedRows(const SubReport& sub, const DataPipeline& pipeline) {
    const auto cached = sub_report_rows_.find(&sub);
    if (cached != sub_report_rows_.end()) return cached->second;
    std::vector<std::size_t> fields;
    for (const std::string& field : sub.detail_fields) {
      const std::optional<std::size_t> index = pipeline.FieldIndex(field);
      if (!index) {
        throw EReportError("Sub-report '" + sub.name + "' links on the field '" + field +
                           "', which the pipeline '" + sub.pipeline + "' lacks");
      }
      fields.push_back(*index);
    }
    SubReportRows& rows = sub_report_rows_[&sub];
    for (std::size_t row = 0; row < pipeline.RecordCount(); ++row) {
      rows.all.push_back(row);
      std::vector<std::string> key;
      for (const std::size_t field : fields) {
        const rtl::Variant value = pipeline.Value(row, field);
        if (value.IsNull() || value.IsEmpty()) break;
        key.push_back(rtl::VarToStr(value));
      }
      if (key.size() == fields.size()) rows.by_key[key].push_back(row);
    }
    return rows;
  }

  // The band's visible components at their places below the band's top,
  // their texts resolved (while measuring a group, computed variables are
  // left blank: their scripts run only when printed). Stretching texts grow
  // to hold their lines, and each component moves down by the growth of
  // every stretching text that ends above it, those growths adding up down
  // the band. Answers the band's height, grown by the most any component's
  // bottom moved.
  double Arrange(const Band& band, std::optional<std::size_t> record,
                 std::vector<PlacedItem>& items) {
    items.clear();
    for (const Component& c : band.components) {
      if (!c.visible) continue;
      PlacedItem item;
      item.component = &c;
      item.left = report_.page.margin_left + c.left;
      item.top = c.top;
      if (c.kind == ComponentKind::DBText) {
        // The value goes with its text, so that a spreadsheet can type its cell.
        item.value = ComponentField(c, band, record);
        item.text = FormatValue(item.value, c.display_format);
      } else if (!(measuring_ && c.kind == ComponentKind::Variable)) {
        item.text = Text(c, band, record);
      }
      if (options_.measure && Wraps(c)) {
        item.lines = WrapLines(*options_.measure, c.font, c.width, item.text);
        item.line_height = options_.measure->LineHeight(c.font);
        const double needed = static_cast<double>(item.lines.size()) * item.line_height;
        if (c.stretch && needed > c.height) item.height = needed;
      }
      items.push_back(std::move(item));
    }
    // Grown items, in the order of their tops; a grown item moves those below
    // it, so one that ends above another's top was placed before it.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return items[a].component->top < items[b].component->top;
    });
    std::vector<double> shift(items.size(), 0);
    std::vector<std::size_t> grown;
    double growth = 0;
    for (const std::size_t i : order) {
      const Component& c = *items[i].component;
      for (const std::size_t j : grown) {
        const Component& above = *items[j].component;
        if (c.top >= above.top + above.height - kSameEdge)
          shift[i] = std::max(shift[i], shift[j] + *items[j].height - above.height);
      }
      items[i].top += shift[i];
      const double own = items[i].height ? *items[i].height - c.height : 0;
      if (own > 0) grown.push_back(i);
      growth = std::max(growth, shift[i] + own);
    }
    return band.height + growth;
  }

  static bool Wraps(const Component& c) {
    switch (c.kind) {
      case ComponentKind::Memo:
      case ComponentKind::DBMemo:
        return true;
      case ComponentKind::Label:
      case ComponentKind::DBText:
      case ComponentKind::Variable:
        return c.word_wrap;
      default:
        return false;
    }
  }

  static double HeightOf(const PlacedItem& item) {
    return item.height ? *item.height : item.component->height;
  }

  static bool Splits(const PlacedItem& item) { return !item.lines.empty() && item.line_height > 0; }

  // Splits arranged items (tops below the band's top) at most `room` mm down:
  // `items` keep what prints above the split, `rest` gets what prints below
  // it, moved up to start at its top. Broken texts split between lines; a
  // picture, line or one-line text that would cross the split moves below it
  // whole, and the split rises to its top, unless it starts at the band's top
  // (a page could never hold it): then it is cut. Answers where the split is.
  double SplitAt(std::vector<PlacedItem>& items, double room, std::vector<PlacedItem>& rest) {
    double split = room;
    for (bool rose = true; rose;) {
      rose = false;
      for (const PlacedItem& item : items) {
        if (Splits(item) || item.top <= kSameEdge) continue;
        if (item.top < split - kSameEdge && item.top + HeightOf(item) > split + kSameEdge) {
          split = item.top;
          rose = true;
        }
      }
    }
    std::vector<PlacedItem> above;
    for (PlacedItem& item : items) {
      const double height = HeightOf(item);
      if (item.top + height <= split + kSameEdge) {
        above.push_back(std::move(item));
      } else if (item.top >= split - kSameEdge) {
        item.top = std::max(0.0, item.top - split);
        rest.push_back(std::move(item));
      } else if (Splits(item)) {
        const auto fit = static_cast<std::size_t>((split - item.top) / item.line_height + 1e-9);
        const std::size_t count = std::min(fit, item.lines.size());
        PlacedItem below = item;
        below.lines.assign(item.lines.begin() + static_cast<std::ptrdiff_t>(count),
                           item.lines.end());
        below.top = std::max(0.0, item.top + static_cast<double>(count) * item.line_height - split);
        below.height = std::max(static_cast<double>(below.lines.size()) * item.line_height,
                                item.top + height - split - below.top);
        if (count > 0) {
          item.lines.resize(count);
          item.height = split - item.top;
          above.push_back(std::move(item));
        }
        rest.push_back(std::move(below));
      } else {
        item.height = split - item.top;
        above.push_back(std::move(item));
      }
    }
    for (PlacedItem& item : rest) item.continued = true;
    items = std::move(above);
    return split;
  }

  // Puts arranged items on the page at the band's top, `y_`.
  void Place(std::vector<PlacedItem>& items) {
    LaidOutPage& page = result_.pages.back();
    for (PlacedItem& item : items) {
      item.top += y_;
      if (!options_.sink && IsPageVariable(*item.component))
        pending_.push_back({result_.pages.size() - 1, page.items.size()});
      page.items.push_back(std::move(item));
    }
  }

  // A field of the printing record for the main pipeline and for the
  // sub-reports being printed; the first record of any other (they carry one
  // row, as filter descriptions and messages do). `line` is the template line
  // that names the field, for the error; 0 for a script's read, whose error
  // the script engine places.
  rtl::Variant Field(const std::string& pipeline_name, const std::string& field, const Band& band,
                     std::optional<std::size_t> record, int line) const {
    return ValueAt(ResolveField(pipeline_name, field, band, line), record);
  }

  // A component's field, as Field reads it; where it is read from is looked
  // up once per component and band, not by name for every record.
  rtl::Variant ComponentField(const Component& c, const Band& band,
                              std::optional<std::size_t> record) {
    const auto key = std::make_pair(&c, &band);
    auto it = resolved_fields_.find(key);
    if (it == resolved_fields_.end())
      it = resolved_fields_.emplace(key, ResolveField(c.pipeline, c.field, band, c.line)).first;
    return ValueAt(it->second, record);
  }

  // The pipeline and the field position a field name reads; throws as Field.
  std::pair<const DataPipeline*, std::size_t> ResolveField(const std::string& pipeline_name,
                                                           const std::string& field,
                                                           const Band& band, int line) const {
    const std::string& name = pipeline_name.empty()
                                  ? (band.pipeline.empty() ? main_name_ : band.pipeline)
                                  : pipeline_name;
    if (name.empty()) {
      throw EReportError("The field '" + field + "' in band '" + band.name + "' of report '" +
                         report_.name + "' has no pipeline to read" +
                         (line > 0 ? " (template line " + std::to_string(line) + ")" : ""));
    }
    const DataPipeline& pipeline = Pipeline(name);
    const std::optional<std::size_t> index = pipeline.FieldIndex(field);
    if (!index) {
      const std::string where = line > 0 ? " on template line " + std::to_string(line) : "";
      throw EReportError("Report '" + report_.name + "' prints the field '" + field + "'" + where +
                         ", which the pipeline '" + name + "' lacks");
    }
    return {&pipeline, *index};
  }

  rtl::Variant ValueAt(const std::pair<const DataPipeline*, std::size_t>& field,
                       std::optional<std::size_t> record) const {
    const std::optional<std::size_t> at = CurrentRecord(*field.first, record);
    return at ? field.first->Value(*at, field.second) : rtl::Variant();
  }

  // The records of `pipeline` that a script of the record being printed
  // sees: a pipeline read per master record offers its master's current
  // record's, any other all of its records.
  std::vector<std::size_t> RecordsNow(const DataPipeline& pipeline) const {
    if (const DataPipeline* read_for = pipeline.Master()) {
      const std::optional<std::size_t> at = CurrentRecord(*read_for, script_record_);
      return at ? pipeline.RecordsOf(*at) : std::vector<std::size_t>();
    }
    std::vector<std::size_t> all(pipeline.RecordCount());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
  }

  // The record of `pipeline` that prints now: the row of a sub-report being
  // printed, the main pipeline's `record`, for a pipeline read per master
  // record the first row of the master's current record, and otherwise the
  // first record. Nullopt when there is none.
  std::optional<std::size_t> CurrentRecord(const DataPipeline& pipeline,
                                           std::optional<std::size_t> record, int depth = 0) const {
    for (auto it = sub_rows_.rbegin(); it != sub_rows_.rend(); ++it) {
      if (it->first == &pipeline) return it->second;
    }
    if (&pipeline == main_) return record;
    const DataPipeline* read_for = pipeline.Master();
    // A master chain never runs this deep; a loop of masters reads nothing.
    if (read_for != nullptr && depth < 16) {
      const std::optional<std::size_t> at = CurrentRecord(*read_for, record, depth + 1);
      if (!at) return std::nullopt;
      const std::vector<std::size_t>& own = pipeline.RecordsOf(*at);
      return own.empty() ? std::nullopt : std::optional<std::size_t>(own.front());
    }
    if (read_for != nullptr) return std::nullopt;
    return pipeline.RecordCount() ? std::optional<std::size_t>(0) : std::nullopt;
  }

  std::string Text(const Component& c, const Band& band, std::optional<std::size_t> record) {
    switch (c.kind) {
      case ComponentKind::Label:
        return c.caption;
      case ComponentKind::DBText:
        return FormatValue(ComponentField(c, band, record), c.display_format);
      case ComponentKind::DBMemo:
      case ComponentKind::DBImage:  // the picture file's name
        return rtl::VarToStr(ComponentField(c, band, record));
      case ComponentKind::Memo: {
        std::string text;
        for (const std::string& line : c.lines) text += (text.empty() ? "" : "\n") + line;
        return text;
      }
      case ComponentKind::SystemVariable:
        if (c.variable == SystemVariable::Date) return rtl::DateToStr(print_time_);
        if (c.variable == SystemVariable::Time) return rtl::TimeToStr(print_time_);
        if (c.variable == SystemVariable::DateTime) return rtl::DateTimeToStr(print_time_);
        return {};  // filled in once the page count is known
      case ComponentKind::Variable:
        if (!options_.hook) return {};
        script_record_ = record;
        return options_.hook->VariableText(
            c, band, [&](const std::string& pipeline, const std::string& field) {
              return Field(pipeline, field, band, record, 0);
            });
      default:
        return {};
    }
  }

  void ResolvePageVariables() {
    const std::size_t count = result_.pages.size();
    for (const auto& [page, item] : pending_) {
      PlacedItem& placed = result_.pages[page].items[item];
      placed.text = PageVariableText(placed.component->variable, page + 1, count);
    }
  }

  const Report& report_;
  const PipelineSet& pipelines_;
  const LayoutOptions& options_;
  LaidOutReport result_;
  LaidOutReport header_;         // what the sink is told it receives
  std::size_t handed_over_ = 0;  // pages given to the sink
  std::string main_name_;
  const DataPipeline* main_ = nullptr;
  rtl::TDateTime print_time_ = 0;
  double body_bottom_ = 0;
  double y_ = 0;
  bool page_has_body_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> pending_;           // page, item
  std::vector<std::pair<const DataPipeline*, std::size_t>> sub_rows_;  // printing, innermost last
  std::map<const SubReport*, SubReportRows> sub_report_rows_;
  // Per component and band, where its field is read (ComponentField).
  std::map<std::pair<const Component*, const Band*>, std::pair<const DataPipeline*, std::size_t>>
      resolved_fields_;
  std::vector<std::size_t> break_fields_;     // per group, the main pipeline's field
  std::size_t open_groups_ = 0;               // the outermost groups whose header printed
  std::size_t group_record_ = 0;              // the record the open groups' headers reprint
  std::optional<std::size_t> script_record_;  // the main record of the script running
  bool measuring_ = false;                    // Emit only adds band heights to measured_
  double measured_ = 0;
};

}  // namespace

LaidOutReport LayoutReport(const Report& report, const PipelineSet& pipelines,
                           const LayoutOptions& options) {
  return Layouter(report, pipelines, options).Run();
}

}  // namespace zin::reports
