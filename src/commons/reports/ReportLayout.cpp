#include "commons/reports/ReportLayout.h"

#include <cstddef>
#include <map>
#include <utility>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

ScriptHook::~ScriptHook() = default;

namespace {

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
    StartPage();
    if (report_.title) Emit(*report_.title, first);
    if (report_.detail) EmitDetails(records);
    if (report_.summary) Emit(*report_.summary, last);
    FinishPage();
    ResolvePageVariables();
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
    std::vector<std::size_t> break_fields;
    for (const Group& group : report_.groups) {
      const std::optional<std::size_t> index = main_->FieldIndex(group.break_field);
      if (!index) {
        throw EReportError("Group '" + group.name + "' breaks on the field '" + group.break_field +
                           "', which the pipeline '" + main_name_ + "' lacks");
      }
      break_fields.push_back(*index);
    }
    const std::size_t groups = report_.groups.size();
    for (std::size_t record = 0; record < records; ++record) {
      std::size_t changed = record == 0 ? 0 : groups;
      for (std::size_t g = 0; record > 0 && g < groups; ++g) {
        if (rtl::VarToStr(main_->Value(record, break_fields[g])) !=
            rtl::VarToStr(main_->Value(record - 1, break_fields[g]))) {
          changed = g;
          break;
        }
      }
      if (record > 0 && changed < groups) {
        EmitFooters(changed, record - 1);
        for (std::size_t g = changed; g < groups; ++g) {
          if (report_.groups[g].new_page) {
            NewPage();
            break;
          }
        }
      }
      for (std::size_t g = changed; g < groups; ++g) {
        if (report_.groups[g].header) Emit(*report_.groups[g].header, record);
      }
      Emit(*report_.detail, record);
    }
    if (records > 0) EmitFooters(0, records - 1);
  }

  // Innermost first, down to the outermost group that closes.
  void EmitFooters(std::size_t outermost, std::size_t record) {
    for (std::size_t g = report_.groups.size(); g-- > outermost;) {
      if (report_.groups[g].footer) Emit(*report_.groups[g].footer, record);
    }
  }

  void StartPage() {
    result_.pages.emplace_back();
    y_ = report_.page.margin_top;
    page_has_body_ = false;
    if (report_.page_header && report_.page_header->visible) {
      PlaceComponents(*report_.page_header, std::nullopt);
      y_ += report_.page_header->height;
    }
  }

  void FinishPage() {
    if (report_.page_footer && report_.page_footer->visible) {
      y_ = body_bottom_;
      PlaceComponents(*report_.page_footer, std::nullopt);
    }
  }

  void NewPage() {
    if (!page_has_body_) return;
    // The page bands read the pipelines as they do outside any sub-report.
    std::vector<std::pair<const DataPipeline*, std::size_t>> rows = std::exchange(sub_rows_, {});
    FinishPage();
    StartPage();
    sub_rows_ = std::move(rows);
  }

  void Emit(const Band& band, std::optional<std::size_t> record) {
    if (!band.visible) return;
    if (y_ + band.height > body_bottom_) {
      NewPage();
      if (y_ + band.height > body_bottom_) {
        throw EReportError("Band '" + band.name + "' of report '" + report_.name +
                           "' is taller than the room a page leaves it");
      }
    }
    PlaceComponents(band, record);
    y_ += band.height;
    page_has_body_ = true;
    for (const SubReport& sub : band.sub_reports) EmitSubReport(sub, band, record);
  }

  // `record` is the main pipeline's, kept so the sub-report's bands can still
  // read the record that holds them.
  void EmitSubReport(const SubReport& sub, const Band& master, std::optional<std::size_t> record) {
    const DataPipeline& pipeline = Pipeline(sub.pipeline);
    const SubReportRows& linked = LinkedRows(sub, pipeline);
    const std::vector<std::size_t>* rows = &linked.all;
    if (!sub.master_fields.empty()) {
      std::vector<std::string> key;
      for (const std::string& field : sub.master_fields) {
        const rtl::Variant value = Field({}, field, master, record);
        if (value.IsNull() || value.IsEmpty()) return;
        key.push_back(rtl::VarToStr(value));
      }
      const auto found = linked.by_key.find(key);
      if (found == linked.by_key.end()) return;
      rows = &found->second;
    }
    if (rows->empty()) return;
    const auto emit_at = [&](const std::optional<Band>& band, std::size_t row) {
      if (!band) return;
      sub_rows_.emplace_back(&pipeline, row);
      Emit(*band, record);
      sub_rows_.pop_back();
    };
    emit_at(sub.title, rows->front());
    for (const std::size_t row : *rows) emit_at(sub.detail, row);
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

  void PlaceComponents(const Band& band, std::optional<std::size_t> record) {
    LaidOutPage& page = result_.pages.back();
    for (const Component& c : band.components) {
      if (!c.visible) continue;
      if (IsPageVariable(c)) pending_.push_back({result_.pages.size() - 1, page.items.size()});
      page.items.push_back(
          {&c, report_.page.margin_left + c.left, y_ + c.top, Text(c, band, record)});
    }
  }

  // A field of the printing record for the main pipeline and for the
  // sub-reports being printed; the first record of any other (they carry one
  // row, as filter descriptions and messages do).
  rtl::Variant Field(const std::string& pipeline_name, const std::string& field, const Band& band,
                     std::optional<std::size_t> record) const {
    const std::string& name = pipeline_name.empty()
                                  ? (band.pipeline.empty() ? main_name_ : band.pipeline)
                                  : pipeline_name;
    if (name.empty()) {
      throw EReportError("The field '" + field + "' in band '" + band.name + "' of report '" +
                         report_.name + "' has no pipeline to read");
    }
    const DataPipeline& pipeline = Pipeline(name);
    const std::optional<std::size_t> index = pipeline.FieldIndex(field);
    if (!index) {
      throw EReportError("Report '" + report_.name + "' prints the field '" + field +
                         "', which the pipeline '" + name + "' lacks");
    }
    for (auto it = sub_rows_.rbegin(); it != sub_rows_.rend(); ++it) {
      if (it->first == &pipeline) return pipeline.Value(it->second, *index);
    }
    const std::optional<std::size_t> at =
        &pipeline == main_
            ? record
            : (pipeline.RecordCount() ? std::optional<std::size_t>(0) : std::nullopt);
    return at ? pipeline.Value(*at, *index) : rtl::Variant();
  }

  std::string Text(const Component& c, const Band& band, std::optional<std::size_t> record) {
    switch (c.kind) {
      case ComponentKind::Label:
        return c.caption;
      case ComponentKind::DBText:
        return FormatValue(Field(c.pipeline, c.field, band, record), c.display_format);
      case ComponentKind::DBMemo:
      case ComponentKind::DBImage:  // the picture file's name
        return rtl::VarToStr(Field(c.pipeline, c.field, band, record));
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
        return options_.hook->VariableText(
            c, band, [&](const std::string& pipeline, const std::string& field) {
              return Field(pipeline, field, band, record);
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
  std::string main_name_;
  const DataPipeline* main_ = nullptr;
  rtl::TDateTime print_time_ = 0;
  double body_bottom_ = 0;
  double y_ = 0;
  bool page_has_body_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> pending_;           // page, item
  std::vector<std::pair<const DataPipeline*, std::size_t>> sub_rows_;  // printing, innermost last
  std::map<const SubReport*, SubReportRows> sub_report_rows_;
};

}  // namespace

LaidOutReport LayoutReport(const Report& report, const PipelineSet& pipelines,
                           const LayoutOptions& options) {
  return Layouter(report, pipelines, options).Run();
}

}  // namespace zin::reports
