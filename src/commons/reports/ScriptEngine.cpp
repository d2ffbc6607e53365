#include "commons/reports/ScriptEngine.h"

#include <unistd.h>
#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

ScriptDialogs::~ScriptDialogs() = default;

ReportScriptRunValues& ScriptRunValues() {
  static ReportScriptRunValues values;
  return values;
}

void ResetNotationForRun() { ScriptRunValues().notation_count = 0; }

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The file name scripts run under, and the one of the engine's own helpers.
const QString kScriptFile = QStringLiteral("template-script");
const QString kEngineFile = QStringLiteral("report-engine");

// Half to the even neighbour, as the label arithmetic rounds.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

std::string DayWord(int day) {
  static const char* const kDays[] = {
      "First",        "Second",         "Third",         "Fourth",        "Fifth",
      "Sixth",        "Seventh",        "Eighth",        "Ninth",         "Tenth",
      "Eleventh",     "Twelfth",        "Thirteenth",    "Fourteenth",    "Fifteenth",
      "Sixteenth",    "Seventeenth",    "Eighteenth",    "Nineteenth",    "Twentieth",
      "Twenty-First", "Twenty-Second",  "Twenty-Third",  "Twenty-Fourth", "Twenty-Fifth",
      "Twenty-Sixth", "Twenty-Seventh", "Twenty-Eighth", "Twenty-Ninth",  "Thirtieth",
      "Thirty-First"};
  return day >= 1 && day <= 31 ? kDays[day - 1] : std::string();
}

std::string DaySuffixed(int day) {
  const int last = day % 10;
  const bool teen = day % 100 >= 11 && day % 100 <= 13;
  const char* suffix = teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(day) + suffix;
}

std::string ProperCased(const std::string& value) {
  QString text = Q(value).toLower();
  bool start = true;
  for (QChar& ch : text) {
    if (start && ch.isLetter()) ch = ch.toUpper();
    start = ch == u' ' || ch == u'-';
  }
  return S(text);
}

}  // namespace

// The report functions as scripts see them. Methods report failures through
// the engine, so a script may catch them.
class ReportFunctions : public QObject {
  Q_OBJECT

 public:
  ReportFunctions(QJSEngine& engine, const PipelineSet& pipelines, ScriptDialogs* dialogs,
                  ScriptReportState& state)
      : engine_(engine), pipelines_(pipelines), dialogs_(dialogs), state_(state) {}

  // The records of the record being printed, borrowed from the layout; null:
  // every record.
  const ScriptHook::RecordsReader* records_ = nullptr;

  Q_INVOKABLE QString AssignReportNotation() {
    ReportScriptRunValues& run = ScriptRunValues();
    if (!run.reuse_notation && run.notation_count <= 0) {
      std::optional<std::string> answer;
      if (dialogs_) {
        answer = dialogs_->InputBox(
            "Report Notation",
            "If you would like to add a notation to this report, please enter it now.", "");
      }
      run.notation = answer.value_or("");
      ++run.notation_count;
    }
    run.reuse_notation = false;
    return Q(run.notation);
  }

  Q_INVOKABLE void ZinTrace(const QString& value) { DebugTrace(S(value), 0); }

  Q_INVOKABLE int GetStartingLabel(const QJSValue& /*report*/) {
    const int rows = LabelRows();
    int row = 1;
    int column = 1;
    if (dialogs_) dialogs_->StartingLabel(rows, state_.columns, row, column);
    state_.top_to_bottom = true;
    state_.page_caching = true;
    const int value = (column - 1) * rows + row;
    state_.bands_per_record = value;
    // Kept for SetStartingLabel and SetLabelControlsVisible, which would
    // otherwise start every sheet from a label nobody chose.
    ScriptRunValues().starting_label = value;
    return value;
  }

  Q_INVOKABLE void SetStartingLabel(const QJSValue& /*report*/) {
    state_.top_to_bottom = true;
    state_.page_caching = true;
    state_.bands_per_record = ScriptRunValues().starting_label;
  }

  Q_INVOKABLE void SetLabelControlsVisible(const QJSValue& /*report*/, int start_at,
                                           bool one_per_page) {
    const int start = start_at < 0 ? ScriptRunValues().starting_label : start_at;
    const int per_column = LabelRows();
    bool show = true;
    if (state_.detail_count + per_column * (state_.current_column - 1) + 1 < start &&
        state_.page_no <= 1) {
      state_.bands_per_record = start;
      show = false;
    } else {
      state_.bands_per_record = one_per_page ? per_column * state_.columns : 1;
    }
    for (auto& [name, visible] : state_.detail_visibility)
      visible = rtl::UpperCase(name) == "REPORTSORTORDER" ? false : show;
  }

  Q_INVOKABLE QString InputBox(const QString& caption, const QString& prompt,
                               const QString& default_text) {
    if (!dialogs_) return default_text;
    return Q(dialogs_->InputBox(S(caption), S(prompt), S(default_text)).value_or(S(default_text)));
  }

  Q_INVOKABLE QString GetReportLetter(const QString& report_name) {
    if (dialogs_) dialogs_->EditLetter(S(report_name));
    const std::string letter = rtl::ChangeFileExt(S(report_name), ".rtf");
    return rtl::FileExists(letter) ? Q(letter) : QString();
  }

  Q_INVOKABLE QString Replace(const QString& source, const QString& old_string,
                              const QString& new_string) {
    return Q(StrReplaceAll(S(source), S(old_string), S(new_string)));
  }

  Q_INVOKABLE QString GetEnglishAmount(double amount, bool blank_zero) {
    const rtl::Currency value(amount);
    if (blank_zero && value == rtl::Currency(0)) return {};
    return Q(AmountToWords(value));
  }

  Q_INVOKABLE QString DayToEnglish(int day) { return Q(DayWord(day)); }

  Q_INVOKABLE QString DateToDayString(const QJSValue& date) {
    QDate day;
    if (date.isDate()) {
      day = date.toDateTime().toLocalTime().date();
    } else if (date.isString()) {
      day = QDate::fromString(date.toString(), Qt::ISODate);
    } else if (date.isNumber()) {
      if (date.toNumber() == kBlankDate) return {};
      int y = 0, m = 0, d = 0;
      rtl::DecodeDate(date.toNumber(), y, m, d);
      day = QDate(y, m, d);
    }
    if (!day.isValid() || day == QDate(100, 1, 1)) return {};
    return Q(DaySuffixed(day.day()));
  }

  Q_INVOKABLE QString GetEnglishIntegerValue(int amount, bool blank_zero) {
    if (blank_zero && amount == 0) return {};
    return Q(NumberToWords(amount));
  }

  Q_INVOKABLE QString ProperCase(const QString& value) { return Q(ProperCased(S(value))); }

  Q_INVOKABLE bool ReportPrintingToCSV(const QJSValue& /*report*/) {
    return state_.print_device == "Comma Separated Values";
  }

  Q_INVOKABLE bool ReportPrintingToExcel(const QJSValue& /*report*/) {
    return state_.print_device == "Excel File";
  }

  Q_INVOKABLE bool StartsWith(const QString& search, const QString& full) {
    return !search.isEmpty() && full.startsWith(search, Qt::CaseSensitive);
  }

  Q_INVOKABLE double RoundCurrency(double ccy, int places) {
    return zin::RoundCurrency(places, rtl::Currency(ccy)).ToDouble();
  }

  Q_INVOKABLE void AddDrawCommandToReport(const QString& caption, const QJSValue& /*report*/) {
    // 20000 by 10000 engine units (micrometres), right-aligned on the print position.
    const std::string text = S(caption).empty() ? "Continued..." : S(caption);
    state_.draw_texts.push_back({text, state_.print_right - 20, state_.print_top, 20, 10});
  }

  Q_INVOKABLE QString ExportSubReportData(const QJSValue& sub_report, const QString& fields) {
    return ExportSubReportDataWithSep(sub_report, fields, QString());
  }

  Q_INVOKABLE QString ExportSubReportDataWithSep(const QJSValue& sub_report, const QString& fields,
                                                 const QString& separator) {
    if (sub_report.isNull() || sub_report.isUndefined()) return {};
    const DataPipeline* pipeline = pipelines_.Find(S(sub_report.toString()));
    if (!pipeline) {
      engine_.throwError(QStringLiteral("ExportSubReportData: no pipeline '%1' in this run")
                             .arg(sub_report.toString()));
      return {};
    }
    rtl::TStringList wanted;
    wanted.SetCommaText(S(fields));
    const std::string sep = separator.isEmpty() ? std::string(",") : S(separator);
    std::vector<bool> take;
    for (const std::string& name : pipeline->FieldNames())
      take.push_back(wanted.IndexOf(name) >= 0);
    std::vector<std::size_t> records;
    if (records_ != nullptr) {
      records = (*records_)(*pipeline);
    } else {
      for (std::size_t record = 0; record < pipeline->RecordCount(); ++record)
        records.push_back(record);
    }
    std::string result;
    for (const std::size_t record : records) {
      for (std::size_t f = 0; f < take.size(); ++f) {
        if (!take[f]) continue;
        if (!result.empty()) result += sep;
        result += rtl::VarToStr(pipeline->Value(record, f));
      }
    }
    return Q(result);
  }

  Q_INVOKABLE QString UnpackZeroCodedStr(const QString& value) {
    qsizetype zeros = 0;
    while (zeros < value.size() && value[zeros] == u'0') ++zeros;
    return value.mid(zeros);
  }

  Q_INVOKABLE bool FileExists(const QString& value) { return rtl::FileExists(S(value)); }

  Q_INVOKABLE QString ExtractFilePath(const QString& value) {
    return Q(rtl::ExtractFilePath(S(value)));
  }

 private:
  // Labels a column holds; ten when the detail band has no height (or the
  // page holds less than half a label), so no page divides by zero.
  int LabelRows() const {
    const double band = state_.detail_height + state_.detail_bottom_offset;
    const int rows = band <= 0 ? 0 : RoundEven(PrintableHeight() / band);
    return rows > 0 ? rows : 10;
  }

  double PrintableHeight() const {
    return state_.paper_height - state_.margin_top - state_.margin_bottom;
  }

  QJSEngine& engine_;
  const PipelineSet& pipelines_;
  ScriptDialogs* dialogs_;
  ScriptReportState& state_;
};

// Reads the fields of the record being printed for `Field`.
class FieldAccess : public QObject {
  Q_OBJECT

 public:
  explicit FieldAccess(QJSEngine& engine) : engine_(engine) {}

  Q_INVOKABLE QJSValue Field(const QString& name, const QString& pipeline = QString()) {
    if (!reader_) {
      engine_.throwError(QStringLiteral("No record is being printed to read '%1' from").arg(name));
      return {};
    }
    try {
      return ToScript((*reader_)(S(pipeline), S(name)));
    } catch (const std::exception& e) {
      engine_.throwError(QString::fromStdString(e.what()));
      return {};
    }
  }

  const ScriptHook::FieldReader* reader_ = nullptr;

 private:
  QJSValue ToScript(const rtl::Variant& value) {
    switch (value.VarType()) {
      case rtl::TVarType::varEmpty:
      case rtl::TVarType::varNull:
        return QJSValue(QJSValue::NullValue);
      case rtl::TVarType::varBoolean:
        return QJSValue(value.AsBoolean());
      case rtl::TVarType::varInteger:
      case rtl::TVarType::varInt64:
      case rtl::TVarType::varDouble:
      case rtl::TVarType::varCurrency:
        return QJSValue(value.AsDouble());
      case rtl::TVarType::varDate: {
        int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
        rtl::DecodeDateTime(value.AsDateTime(), y, m, d, h, mi, s, ms);
        return engine_.toScriptValue(QDateTime(QDate(y, m, d), QTime(h, mi, s, ms)));
      }
      default:
        return QJSValue(Q(rtl::VarToStr(value)));
    }
  }

  QJSEngine& engine_;
};

namespace {

// The bytes the process holds in memory now; 0 when that cannot be read.
std::size_t ResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "re");
  if (file == nullptr) return 0;
  unsigned long long size = 0, resident = 0;
  const bool read = std::fscanf(file, "%llu %llu", &size, &resident) == 2;
  std::fclose(file);
  return read ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(::getpagesize()) : 0;
}

// Interrupts the engine when a script outlives its time limit or grows the
// program's memory past its memory limit. One thread for the engine's life,
// armed around each script.
//
// The engine notices an interrupt only between two steps of a script, and
// one step that builds a string runs as long as the string is big: a script
// that doubles a string takes as long for its last step as for all the steps
// before it, so a time limit alone would stop it at about twice the limit.
// Watching the memory stops it while its steps are still short.
class Watchdog {
 public:
  enum class TStop { None, Time, Memory };

  Watchdog(QJSEngine& engine, std::chrono::milliseconds limit, std::size_t memory_limit)
      : engine_(engine), limit_(limit), memory_limit_(memory_limit), thread_([this] { Run(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Watches one script for `limit` (never more than the time limit). The
  // thread is woken only when it sleeps for want of a script; while scripts
  // follow each other it notices the next at its next poll, so the many
  // short scripts of a report do not each cost a switch to it and back.
  void Arm(std::chrono::milliseconds limit) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      deadline_ = std::chrono::steady_clock::now() + std::min(limit, limit_);
      ++armed_;
      stopped_ = TStop::None;
      wake = idle_;
    }
    if (wake) wake_.notify_all();
  }
  // Ends the watch and tells why the engine was interrupted, if it was.
  TStop Disarm() {
    std::lock_guard lock(mutex_);
    deadline_.reset();
    return std::exchange(stopped_, TStop::None);
  }
  std::chrono::milliseconds Limit() const { return limit_; }
  std::size_t MemoryLimit() const { return memory_limit_; }

 private:
  static constexpr std::chrono::milliseconds kMemoryPoll{5};

  void Run() {
    std::unique_lock lock(mutex_);
    std::uint64_t watching = 0;  // the script whose resident size was read
    while (!stop_) {
      if (!deadline_) {
        idle_ = true;
        wake_.wait(lock);
        idle_ = false;
        continue;
      }
      // Read here rather than in Arm, and once per script seen, so that the
      // many short scripts of a report do not each pay for reading it.
      if (watching != armed_) {
        resident_at_start_ = ResidentBytes();
        watching = armed_;
      }
      const auto wake_at = std::min(*deadline_, std::chrono::steady_clock::now() + kMemoryPoll);
      wake_.wait_until(lock, wake_at);
      // A script that ended, or gave way to the next one, is not judged.
      if (!deadline_ || stop_ || watching != armed_ || !resident_at_start_) continue;
      if (std::chrono::steady_clock::now() >= *deadline_) {
        Interrupt(TStop::Time);
      } else if (ResidentBytes() > *resident_at_start_ + memory_limit_) {
        Interrupt(TStop::Memory);
      }
    }
  }

  void Interrupt(TStop why) {
    engine_.setInterrupted(true);
    stopped_ = why;
    deadline_.reset();
  }

  QJSEngine& engine_;
  const std::chrono::milliseconds limit_;
  const std::size_t memory_limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::optional<std::size_t> resident_at_start_;
  std::uint64_t armed_ = 0;  // counts the scripts watched
  TStop stopped_ = TStop::None;
  bool idle_ = false;  // waiting for a script, not polling
  bool stop_ = false;
  std::thread thread_;
};

// The line of the author's script where a thrown value left it: the first
// frame of the engine's stack trace ("function:line:column:file:name") that
// lies in the script; 0 when none does.
int TraceScriptLine(const QStringList& trace) {
  for (const QString& frame : trace) {
    const qsizetype file = frame.lastIndexOf(QStringLiteral(":file:"));
    if (file < 0 || frame.mid(file + 6) != kScriptFile) continue;
    const QStringList parts = frame.left(file).split(u':');
    if (parts.size() >= 3) return parts[parts.size() - 2].toInt();
  }
  return 0;
}

}  // namespace

struct ScriptEngine::Impl {
  Impl(const PipelineSet& pipelines, ScriptDialogs* dialogs, std::chrono::milliseconds limit,
       std::size_t memory_limit)
      : functions(std::make_unique<ReportFunctions>(engine, pipelines, dialogs, state)),
        fields(std::make_unique<FieldAccess>(engine)),
        watchdog(engine, limit, memory_limit) {}

  // What running a script gave: its value, or what it threw with the
  // engine's stack at the throw when that is known.
  struct Outcome {
    QJSValue value;
    bool thrown = false;
    QStringList trace;
  };

  // Evaluates `program` and gives its value, as Guarded runs it.
  QJSValue Run(const QString& program, const QString& file, const std::string& what) {
    return Guarded(what, [&] {
      Outcome outcome;
      outcome.value = engine.evaluate(program, file, 1, &outcome.trace);
      outcome.thrown = !outcome.trace.isEmpty();  // filled only when the program threw
      return outcome;
    });
  }

  // Runs the compiled script `index`. A call from here costs a small part
  // of compiling and evaluating a call on every record, but only the
  // evaluation hands back the stack a plain value was thrown from: while any
  // script seen may throw one, the call is evaluated.
  QJSValue Call(int index, const std::string& what) {
    if (may_throw_values) {
      return Run(QString::fromLatin1(kRunCompiled) + u'(' + QString::number(index) + u')',
                 kEngineFile, what);
    }
    return Guarded(what, [&] {
      Outcome outcome;
      // The engine's own catching call: a call that leaves the exception
      // pending crashes when the watchdog interrupts the script.
      outcome.value = catch_compiled.call({index});
      if (outcome.value.strictlyEquals(thrown_mark)) {
        outcome.value = caught.property(QStringLiteral("value"));
        outcome.thrown = true;
      }
      return outcome;
    });
  }

  // Notes a script text the engine is given. A plain value thrown (throw
  // 'text', throw 42) carries no stack of its own, and scripts that throw
  // one, or make code that does, are written with these words. One that
  // builds even the words out of pieces is still stopped, at no known line.
  void Saw(const std::string& script) {
    for (const char* word : {"throw", "eval", "Function", "constructor"})
      if (script.find(word) != std::string::npos) may_throw_values = true;
  }

  // Runs `run` under the time and memory limits and the run's budget and
  // gives the value it gave; throws EReportError about `what` on any
  // failure, whether the script threw an error object or any other value.
  template <class RunScript>
  QJSValue Guarded(const std::string& what, const RunScript& run) {
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(budget - spent);
    if (left <= milliseconds::zero()) OverBudget(what);
    // A call that would outrun the budget is stopped where the budget ends.
    const bool budget_bounds = left < watchdog.Limit();
    engine.setInterrupted(false);
    const auto started = std::chrono::steady_clock::now();
    watchdog.Arm(left);
    Outcome outcome = run();
    const Watchdog::TStop stopped = watchdog.Disarm();
    spent += std::chrono::steady_clock::now() - started;
    if (engine.isInterrupted() || stopped != Watchdog::TStop::None) {
      engine.setInterrupted(false);
      if (stopped == Watchdog::TStop::Time && budget_bounds) OverBudget(what);
      if (stopped == Watchdog::TStop::Memory) {
        throw EReportError(what + " was stopped: it used more than " +
                           std::to_string(watchdog.MemoryLimit() / (1024 * 1024)) +
                           " MB of memory");
      }
      throw EReportError(what + " was stopped: it ran longer than " +
                         std::to_string(watchdog.Limit().count()) + " ms");
    }
    const QJSValue& result = outcome.value;
    if (result.isError()) {
      const QString name = result.property(QStringLiteral("name")).toString();
      const QString message = result.property(QStringLiteral("message")).toString();
      // Errors raised by the report functions are plain errors; the kind of
      // any other (ReferenceError, TypeError...) helps the author.
      throw EReportError(what + ", script line " + std::to_string(ScriptLine(result)) + ": " +
                         S(name == QStringLiteral("Error") ? message : name + ": " + message));
    }
    if (outcome.thrown) {
      // A thrown value that is no error object (throw 'text', throw 42):
      // its text is the message.
      const int line = TraceScriptLine(outcome.trace);
      throw EReportError(what + (line > 0 ? ", script line " + std::to_string(line) : "") + ": " +
                         S(result.toString()));
    }
    return result;
  }

  [[noreturn]] void OverBudget(const std::string& what) const {
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(budget).count();
    throw EReportError(what + " was stopped: the report's scripts have run for more than " +
                       (seconds % 1000 == 0 ? std::to_string(seconds / 1000) + " seconds"
                                            : std::to_string(seconds) + " ms") +
                       " in all, the most one run of a report may take" +
                       (budget_hint.empty() ? "" : " (" + budget_hint + ")"));
  }

  // The line in the author's script: an error raised inside the engine's own
  // helpers (Field, Fields) is placed at the script line that called them.
  static int ScriptLine(const QJSValue& error) {
    const QStringList frames =
        error.property(QStringLiteral("stack")).toString().split(u'\n', Qt::SkipEmptyParts);
    for (const QString& frame : frames) {
      const qsizetype colon = frame.lastIndexOf(u':');
      if (colon > 0 && frame.left(colon).endsWith(kScriptFile)) return frame.mid(colon + 1).toInt();
    }
    return error.property(QStringLiteral("lineNumber")).toInt();
  }

  static std::string Text(const QJSValue& value) {
    if (value.isUndefined() || value.isNull()) return {};
    return S(value.toString());
  }

  ScriptReportState state;
  std::chrono::steady_clock::duration budget = kDefaultRunBudget;
  std::chrono::steady_clock::duration spent{};
  std::string budget_hint;
  QJSEngine engine;  // before the objects it owns and the watchdog that uses it
  // Ours, not the engine's: a script that drops its last reference to them
  // must not let the collector free what the engine still calls.
  std::unique_ptr<ReportFunctions> functions;
  std::unique_ptr<FieldAccess> fields;
  Watchdog watchdog;
  // The global function that runs a compiled variable script by its index;
  // read-only, and the scripts it runs are out of the scripts' reach.
  static constexpr const char* kRunCompiled = "__zinRunCompiled";

  QJSValue register_compiled;  // adds a compiled script, gives its index
  // Runs a compiled script by its index and gives what it gave, or
  // `thrown_mark` with what it threw kept as `caught.value`.
  QJSValue catch_compiled;
  QJSValue thrown_mark;
  QJSValue caught;
  bool may_throw_values = false;
  // Each variable's compiled script, by its index, with the text it was
  // compiled from: a variable whose script changed since is compiled again.
  struct CompiledScript {
    std::string script;
    int index = 0;
  };
  std::map<const Component*, CompiledScript> compiled;
};

ScriptEngine::ScriptEngine(const Report& report, const PipelineSet& pipelines,
                           ScriptDialogs* dialogs, std::chrono::milliseconds time_limit,
                           std::size_t memory_limit)
    : impl_(std::make_unique<Impl>(pipelines, dialogs, time_limit, memory_limit)) {
  ScriptReportState& state = impl_->state;
  state.paper_height = report.page.height;
  state.margin_top = report.page.margin_top;
  state.margin_bottom = report.page.margin_bottom;
  if (report.detail) {
    state.detail_height = report.detail->height;
    for (const Component& c : report.detail->components)
      state.detail_visibility.emplace_back(c.name, c.visible);
  }
  QJSEngine& engine = impl_->engine;
  QJSValue global = engine.globalObject();
  QJSEngine::setObjectOwnership(impl_->functions.get(), QJSEngine::CppOwnership);
  QJSEngine::setObjectOwnership(impl_->fields.get(), QJSEngine::CppOwnership);
  global.setProperty(QStringLiteral("Report"), engine.newObject());
  // The helpers keep their own references, so a script that reassigns the
  // globals breaks only its own use of them.
  const QJSValue setup = engine.evaluate(
      QStringLiteral(
          "(function (g, routines, fields, run_compiled) {\n"
          "  for (const name of ['AssignReportNotation', 'ZinTrace', 'GetStartingLabel',\n"
          "      'SetStartingLabel', 'SetLabelControlsVisible', 'InputBox', 'GetReportLetter',\n"
          "      'Replace', 'GetEnglishAmount', 'DayToEnglish', 'DateToDayString',\n"
          "      'GetEnglishIntegerValue', 'ProperCase', 'ReportPrintingToCSV',\n"
          "      'ReportPrintingToExcel', 'StartsWith', 'RoundCurrency',\n"
          "      'AddDrawCommandToReport', 'ExportSubReportData', 'ExportSubReportDataWithSep',\n"
          "      'UnpackZeroCodedStr', 'FileExists', 'ExtractFilePath'])\n"
          "    g[name] = routines[name].bind(routines);\n"
          "  const field = function (name, pipeline) {\n"
          "    return fields.Field(String(name), pipeline === undefined ? '' : String(pipeline));\n"
          "  };\n"
          "  g.Field = field;\n"
          "  g.Fields = new Proxy({}, { get: function (t, name) { return field(name); } });\n"
          "  const compiled = [];\n"
          "  // Called unbound, so that a script's `this` is the global object.\n"
          "  const run = function (i) { const script = compiled[i]; return script(); };\n"
          "  Object.defineProperty(g, run_compiled, { value: run, writable: false,\n"
          "                                           configurable: false });\n"
          "  const thrown = {};\n"
          "  const caught = { value: undefined };\n"
          "  return {\n"
          "    register: function (f) { return compiled.push(f) - 1; },\n"
          "    call: function (i) {\n"
          "      try { const script = compiled[i]; return script(); }\n"
          "      catch (e) { caught.value = e; return thrown; }\n"
          "    },\n"
          "    thrown: thrown, caught: caught };\n"
          "})"),
      kEngineFile);
  const QJSValue routines = engine.newQObject(impl_->functions.get());
  global.setProperty(QStringLiteral("ZinRoutines"), routines);
  const QJSValue started =
      setup.isError() ? setup
                      : setup.call({global, routines, engine.newQObject(impl_->fields.get()),
                                    QString::fromLatin1(Impl::kRunCompiled)});
  if (started.isError())
    throw EReportError("The script engine did not start: " + S(started.toString()));
  impl_->register_compiled = started.property(QStringLiteral("register"));
  impl_->catch_compiled = started.property(QStringLiteral("call"));
  impl_->thrown_mark = started.property(QStringLiteral("thrown"));
  impl_->caught = started.property(QStringLiteral("caught"));
}

ScriptEngine::~ScriptEngine() = default;

ScriptReportState& ScriptEngine::ReportState() { return impl_->state; }

void ScriptEngine::SetRunBudget(std::chrono::milliseconds budget, std::string hint) {
  impl_->budget = budget;
  impl_->budget_hint = std::move(hint);
}

std::chrono::milliseconds ScriptEngine::ScriptTime() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(impl_->spent);
}

void ScriptEngine::SetRecordsReader(const RecordsReader* records) {
  impl_->functions->records_ = records;
}

std::string ScriptEngine::VariableText(const Component& variable, const Band& band,
                                       const FieldReader& field) {
  if (variable.script.empty()) return {};
  const std::string what = "The script of '" + variable.name + "' in band '" + band.name +
                           "' (template line " + std::to_string(variable.line) + ")";
  auto found = impl_->compiled.find(&variable);
  if (found == impl_->compiled.end() || found->second.script != variable.script) {
    // The body starts on the wrapper's first line, so error lines are the script's.
    const QString source = QStringLiteral("(function () { var Value = ''; ") + Q(variable.script) +
                           QStringLiteral("\nreturn Value; })");
    impl_->Saw(variable.script);
    const QJSValue function = impl_->Run(source, kScriptFile, what);
    const int index = impl_->register_compiled.call({function}).toInt();
    impl_->compiled.erase(&variable);
    found = impl_->compiled.emplace(&variable, Impl::CompiledScript{variable.script, index}).first;
  }
  impl_->fields->reader_ = &field;
  try {
    const QJSValue result = impl_->Call(found->second.index, what);
    impl_->fields->reader_ = nullptr;
    return Impl::Text(result);
  } catch (...) {
    impl_->fields->reader_ = nullptr;
    throw;
  }
}

std::string ScriptEngine::Evaluate(const std::string& script, const std::string& name) {
  impl_->Saw(script);
  return Impl::Text(impl_->Run(Q(script), kScriptFile, "The " + name));
}

}  // namespace zin::reports

#include "ScriptEngine.moc"
