// A full web export of a large organisation, beside an outside-style lean
// INSERT formatter on the same columns and two bare reads of the same rows.
//
// Usage: bench_web_export [--rounds N] [--rounds-only] [--filled FOLDER] [graves]
// Run pinned, so that the parent and every child share one processor:
//   taskset -c 3 build-bench/bench/bench_web_export --rounds 9 --rounds-only 50000
//
// Makes a fresh cemetery database in a temporary folder (scripts/make-database,
// started with an argument vector) and fills it, in a child process, with the
// benchmarks' organisation (BenchFill.h): `graves` graves (default 100000),
// 1.5 occupants and 0.5 contacts per grave.
//
// Then N interleaved rounds (default 5), each path in a fresh child process whose
// wall time and peak resident size (wait4 rusage) are taken:
//
//   export   QVWebExp on the database: a full export (QVUPDATE.WEB; the
//            options row is set back to a full export before each round);
//   lean     the outside-style lean formatter (BenchReference.h, nothing of
//            this project): for the export's large passes (deeds of exported
//            graves, contacts, ownerships, occupants, exported graves with
//            their map data) it selects only the columns the export's INSERT
//            lines carry (their headers are taken from the first round's
//            export) and writes the same INSERT lines, then the occupant
//            links' delete and insert lines.
//
// and prints per path the minimum, median and maximum, the ratio of the
// medians to the lean formatter's and the range of the rounds' own ratios.
// Unless --rounds-only, then once each, one after the other:
//
//   isql     isql-fb selecting the rows the export reads of the large tables
//            (the same five SELECTs) into a file, text BLOBs written out;
//   cursor   ibx::TIBQuery over the same five SELECTs, every column read as
//            text (BLOBs included), nothing kept.
//
// printed side by side with the first export; then the export alone with
// doubled rows, to show how its peak memory grows. Folders are removed at
// the end.
//
// $BENCH_WEBEXP names another QVWebExp to measure in place of the one built
// beside this program; $BENCH_WEBEXP_OTHER names a second one (a build from
// before a change, copied aside) measured in the same rounds as "other", its
// first script compared with the first export's byte for byte.
//
// --filled FOLDER runs the rounds alone on FOLDER/bench.fdb, a database that
// --fill made before (its export folder beside it), which the rounds leave in
// place; `graves` then only names its size in the report.
//
// For profiling one step on its own:
//   bench_web_export --fill <database> <graves>   makes and fills a database
//   bench_web_export --cursor <database>          one cursor read, as the child does
//   bench_web_export --lean <database> <headers> <output>
//                                                 one lean formatting, as the child does
#include <fcntl.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <firebird/Interface.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "BenchFill.h"
#include "BenchReference.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The export's large passes (deeds of exported graves, contacts, ownerships,
// occupants, exported graves with their map data): the table their INSERT
// lines name, the table or view the export's finders select ("select
// <source>.* " in front of the text) and the from-and-where text.
struct LargePass {
  const char* insert_table;
  const char* source;
  const char* from_where;
};

const LargePass kLargePasses[] = {
    {"cemdeed", "CEMDEED",
     "from cemplot INNER JOIN CEMDEED ON (CEMPLOT.CODE = CEMDEED.DEEDCEMCODE) "
     "AND (CEMPLOT.DEEDNBR = CEMDEED.DEEDNBR) where cemplot.statuscode > 0"},
    {"qv_contacts", "QV_CONTACTS", "from qv_contacts"},
    {"qv_contacts_deeds", "QV_CONTACTS_DEEDS", "from Qv_Contacts_Deeds"},
    {"cemocc", "CEMOCC", "from cemocc"},
    {"CEMPLOT", "CEMPLOT_WITH_MAPJOINS",
     "from CEMPLOT_WITH_MAPJOINS where CEMPLOT_WITH_MAPJOINS.statuscode > 0"},
};

std::string SelectOf(const LargePass& pass) {
  return std::string("select ") + pass.source + ".* " + pass.from_where;
}

struct Measured {
  double seconds = 0;
  long peak_kb = 0;
};

// Runs argv without a shell, its standard output and error to `output` (or nowhere),
// and returns its wall time and peak resident size; throws when it cannot
// start or ends with a non-zero status.
Measured RunMeasured(const std::vector<std::string>& argv,
                     const std::string& output = "/dev/null") {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  Measured measured;
  measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measured.peak_kb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The folder goes when the run fails, so the end of the output comes along.
    std::string tail;
    if (output != "/dev/null") {
      std::ifstream in(output, std::ios::binary);
      tail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (tail.size() > 2000) tail.erase(0, tail.size() - 2000);
    }
    throw std::runtime_error(fmt::format("{} failed (status {}):\n{}", argv[0], status, tail));
  }
  return measured;
}

void Connect(ibx::TIBDatabase& database, const std::string& path) {
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
}

// Child mode: reads every row of the export's SELECTs, every column as text.
int CursorRead(const std::string& path) {
  ibx::TIBDatabase database;
  Connect(database, path);
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  long rows = 0;
  std::size_t bytes = 0;  // keeps the reads from being optimised away
  for (const LargePass& pass : kLargePasses) {
    ibx::TIBQuery query(&database);
    query.SetSQLText(SelectOf(pass));
    query.Open();
    while (!query.Eof()) {
      for (int i = 0; i < query.FieldCount(); ++i) {
        ibx::TIBField& field = query.Fields(i);
        if (!field.IsNull()) bytes += field.AsString().size();
      }
      ++rows;
      query.Next();
    }
    query.Close();
  }
  std::printf("%ld rows, %zu bytes of text\n", rows, bytes);
  return 0;
}

// Child mode: sets the options row back to a full export, as the fill left
// it, and the link numbers back to the start.
int FullAgain(const std::string& path) {
  ibx::TIBDatabase database;
  Connect(database, path);
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  query.SetSQLText("update QV_OPTIONS set EXPORTSINCEDATE = date '0100-01-01'");
  query.ExecSQL();
  // The links are numbered from the same value every round, so that two
  // exporters' scripts can be compared.
  query.SetSQLText("set generator qv_occupant_link_ids to 0");
  query.ExecSQL();
  transaction.Commit();
  return 0;
}

// Child mode: the lean formatter, the INSERT headers read from `headers`
// (one line per large pass, in kLargePasses' order).
int LeanFormat(const std::string& path, const std::string& headers, const std::string& output) {
  std::ifstream in(headers);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() != std::size(kLargePasses)) {
    throw std::runtime_error("the headers file holds no header for each large pass");
  }
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + output);
  long written = 0;
  long unmatched = 0;
  {
    benchref::Connection connection(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const benchref::Formatted formatted = benchref::FormatInserts(
          connection, {lines[i], kLargePasses[i].source, kLargePasses[i].from_where}, out);
      written += formatted.lines;
      unmatched += formatted.unmatched;
    }
    written += benchref::FormatOccupantLinks(connection, 1, out);
  }
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + output);
  std::printf("%ld lines, %ld header columns without a base column\n", written, unmatched);
  return 0;
}

// Makes and fills a database in `folder` with its export folder set; returns its path.
std::string MakeFilled(const fs::path& folder, const std::string& self, int graves) {
  const std::string database = (folder / "bench.fdb").string();
  RunMeasured({BENCH_MAKE_DATABASE, database, BENCH_BUILD_DIR}, (folder / "make.log").string());
  // The filling runs in a child: a process that keeps the embedded engine
  // loaded keeps the file in use, and the measured children would then pay
  // for the locking between processes.
  const Measured fill = RunMeasured({self, "--fill", database, std::to_string(graves)},
                                    (folder / "fill.log").string());
  std::printf("filled %d graves, %d occupants, %d contacts in %.1f s\n", graves,
              graves + graves / 2, graves / 2, fill.seconds);
  fs::create_directory(folder / "export");
  return database;
}

// The exporter measured: $BENCH_WEBEXP (another build of it), or the one
// built beside this program.
std::string WebExpProgram() {
  const char* program = std::getenv("BENCH_WEBEXP");
  return program != nullptr && *program != '\0' ? program : BENCH_WEBEXP;
}

// Runs `program` for a full export of `database`; its script is left in
// `folder`/export/QVUPDATE.WEB.
Measured Export(const fs::path& folder, const std::string& database,
                const std::string& program = WebExpProgram()) {
  const fs::path arguments = folder / "arguments.txt";
  std::ofstream(arguments) << "user=SYSDBA\npassword=masterkey\ndatabase=" << database << "\n";
  const Measured measured =
      RunMeasured({program, "@" + arguments.string()}, (folder / "export.log").string());
  if (!fs::exists(folder / "export" / "QVUPDATE.WEB")) {
    throw std::runtime_error("the export wrote no QVUPDATE.WEB; see " +
                             (folder / "export.log").string());
  }
  return measured;
}

// A fingerprint of a script without its last line, which carries the clock:
// its size and hash. The text itself is not kept: the children forked later
// would start with it in their peak resident size.
std::pair<std::size_t, std::size_t> ScriptPrint(const fs::path& script) {
  std::ifstream in(script, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t last = text.rfind("Update CemCf set LastEditDate = ");
  if (last != std::string::npos) text.erase(last);
  return {text.size(), std::hash<std::string>{}(text)};
}

void PrintRow(const char* path, const Measured& m, const std::string& note) {
  std::printf("%-8s %10.2f %12.1f  %s\n", path, m.seconds, m.peak_kb / 1024.0, note.c_str());
}

std::string FileNote(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return fmt::format("{} lines, {:.1f} MiB", lines, fs::file_size(file) / 1048576.0);
}

// The INSERT headers of the large passes in an export's script, one per line.
void WriteHeaders(const fs::path& script, const fs::path& headers) {
  std::vector<std::string> found(std::size(kLargePasses));
  std::ifstream in(script, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!found[i].empty()) continue;
      const std::string prefix = std::string("insert into ") + kLargePasses[i].insert_table + " (";
      if (line.size() > prefix.size() &&
          strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) {
        found[i] = line.substr(0, line.find(" values ("));
      }
    }
  }
  std::ofstream out(headers);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].empty()) {
      throw std::runtime_error(std::string("the export wrote no INSERT into ") +
                               kLargePasses[i].insert_table);
    }
    out << found[i] << '\n';
  }
}

struct Path {
  std::string name;
  std::vector<Measured> runs;
  std::string note;
};

// The export (and $BENCH_WEBEXP_OTHER, when set) against the lean formatter
// in interleaved rounds.
void Rounds(const fs::path& folder, const std::string& self, const std::string& database,
            int graves, int rounds) {
  const fs::path headers = folder / "headers.txt";
  const fs::path script = folder / "export" / "QVUPDATE.WEB";
  const fs::path lean_out = folder / "lean.sql";
  const char* other_program = std::getenv("BENCH_WEBEXP_OTHER");
  const bool other = other_program != nullptr && *other_program != '\0';
  std::vector<Path> paths{{"export", {}, {}}};
  if (other) paths.push_back({"other", {}, {}});
  paths.push_back({"lean", {}, {}});
  std::pair<std::size_t, std::size_t> first_script;
  for (int round = 0; round < rounds; ++round) {
    std::size_t p = 0;
    RunMeasured({self, "--full", database}, (folder / "full.log").string());
    paths[p].runs.push_back(Export(folder, database));
    if (round == 0) {
      WriteHeaders(script, headers);
      paths[p].note = "QVUPDATE.WEB: " + FileNote(script);
      if (other) first_script = ScriptPrint(script);
    }
    if (other) {
      ++p;
      RunMeasured({self, "--full", database}, (folder / "full.log").string());
      paths[p].runs.push_back(Export(folder, database, other_program));
      if (round == 0) {
        paths[p].note = std::string(other_program) + ": " +
                        (ScriptPrint(script) == first_script
                             ? "the same script byte for byte (the clock's line aside)"
                             : "a DIFFERENT script");
      }
    }
    ++p;
    const fs::path lean_log = folder / "lean.log";
    paths[p].runs.push_back(RunMeasured(
        {self, "--lean", database, headers.string(), lean_out.string()}, lean_log.string()));
    if (round == 0) {
      std::string lean_lines;
      std::getline(std::ifstream(lean_log), lean_lines);
      paths[p].note = "large passes and links: " + FileNote(lean_out) + "; " + lean_lines;
    }
  }
  const Path& lean = paths.back();
  std::printf("\n%d graves: %d interleaved rounds, each path in a fresh process\n", graves, rounds);
  std::printf("%-8s %8s %8s %8s %10s %16s %10s  %s\n", "path", "min s", "median", "max",
              "time/lean", "(rounds)", "peak MiB", "output");
  for (const Path& path : paths) {
    std::vector<double> seconds, ratios;
    std::vector<long> peaks;
    for (std::size_t r = 0; r < path.runs.size(); ++r) {
      seconds.push_back(path.runs[r].seconds);
      peaks.push_back(path.runs[r].peak_kb);
      ratios.push_back(path.runs[r].seconds / lean.runs[r].seconds);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(peaks.begin(), peaks.end());
    std::sort(ratios.begin(), ratios.end());
    std::vector<double> lean_seconds;
    for (const Measured& m : lean.runs) lean_seconds.push_back(m.seconds);
    std::sort(lean_seconds.begin(), lean_seconds.end());
    const std::size_t mid = seconds.size() / 2;
    std::printf("%-8s %8.2f %8.2f %8.2f %9.2fx %16s %10.1f  %s\n", path.name.c_str(),
                seconds.front(), seconds[mid], seconds.back(), seconds[mid] / lean_seconds[mid],
                fmt::format("({:.2f}-{:.2f})", ratios.front(), ratios.back()).c_str(),
                peaks[mid] / 1024.0, path.note.c_str());
  }
  std::printf("\n");
  std::fflush(stdout);
}

int Bench(int graves, int rounds, bool rounds_only, const std::string& filled) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  if (!filled.empty()) {
    // A database a --fill made earlier, with its export folder beside it: the
    // rounds alone, the folder kept.
    const fs::path folder = fs::absolute(filled);
    Rounds(folder, self, (folder / "bench.fdb").string(), graves, rounds);
    return 0;
  }
  {
    const bench::TempFolder temp("bench-web-export");
    const fs::path& folder = temp.Path();
    const std::string database = MakeFilled(folder, self, graves);
    Rounds(folder, self, database, graves, rounds);
    if (rounds_only) return 0;
    RunMeasured({self, "--full", database}, (folder / "full.log").string());
    const Measured exported = Export(folder, database);
    const std::string export_note = FileNote(folder / "export" / "QVUPDATE.WEB");

    // The tabular form, the quickest of isql's: it pads every row to the full
    // width of the wide columns, so the file is many times larger than the
    // data (some GiB at 100 000 graves).
    std::string selects = "SET BLOB ALL;\nSET HEADING OFF;\n";
    for (const LargePass& pass : kLargePasses) selects += SelectOf(pass) + ";\n";
    std::ofstream(folder / "selects.sql") << selects;
    const fs::path isql_out = folder / "isql.out";
    const Measured isql =
        RunMeasured({BENCH_ISQL, "-q", "-user", "SYSDBA", "-i", (folder / "selects.sql").string(),
                     "-o", isql_out.string(), database});
    const std::string isql_note = FileNote(isql_out);

    const fs::path cursor_out = folder / "cursor.out";
    const Measured cursor = RunMeasured({self, "--cursor", database}, cursor_out.string());
    std::string cursor_note;
    std::getline(std::ifstream(cursor_out), cursor_note);

    std::printf("\n%d graves: each path in a fresh process, wall time and peak resident size\n",
                graves);
    std::printf("%-8s %10s %12s  %s\n", "path", "seconds", "peak MiB", "output");
    PrintRow("export", exported, "QVUPDATE.WEB: " + export_note);
    PrintRow("isql", isql, "select into a file: " + isql_note);
    PrintRow("cursor", cursor, cursor_note);
    std::printf("export/isql: time %.2fx; export/cursor: time %.2fx, peak %.2fx\n\n",
                exported.seconds / isql.seconds, exported.seconds / cursor.seconds,
                static_cast<double>(exported.peak_kb) / cursor.peak_kb);
    std::fflush(stdout);
  }
  {
    const bench::TempFolder temp("bench-web-export");
    const fs::path& folder = temp.Path();
    const std::string database = MakeFilled(folder, self, 2 * graves);
    const Measured exported = Export(folder, database);
    std::printf("\n%d graves (doubled rows): the export alone\n", 2 * graves);
    std::printf("%-8s %10s %12s  %s\n", "path", "seconds", "peak MiB", "output");
    PrintRow("export", exported, "QVUPDATE.WEB: " + FileNote(folder / "export" / "QVUPDATE.WEB"));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::ReportingErrors([&] {
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
      bench::Fill(argv[2], std::atoi(argv[3]));
      return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--cursor") == 0) return CursorRead(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--full") == 0) return FullAgain(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--lean") == 0)
      return LeanFormat(argv[2], argv[3], argv[4]);
    int graves = 100000;
    int rounds = 5;
    bool rounds_only = false;
    std::string filled;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
        rounds = std::atoi(argv[++i]);
      } else if (std::strcmp(argv[i], "--rounds-only") == 0) {
        rounds_only = true;
      } else if (std::strcmp(argv[i], "--filled") == 0 && i + 1 < argc) {
        filled = argv[++i];
      } else if (argv[i][0] != '-') {
        graves = std::atoi(argv[i]);
      } else {
        usage = true;
      }
    }
    if (usage || graves <= 0 || rounds <= 0) {
      std::fprintf(stderr,
                   "usage: bench_web_export [--rounds N] [--rounds-only] [--filled FOLDER] "
                   "[graves]\n");
      return 2;
    }
    return Bench(graves, rounds, rounds_only, filled);
  });
}
