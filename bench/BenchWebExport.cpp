// A full web export of a large organisation, beside two bare reads of the
// same rows.
//
// Usage: bench_web_export [graves]
//
// Makes a fresh cemetery database in a temporary folder (scripts/make-database,
// started with an argument vector) and fills it, in a child process, with the
// benchmarks' organisation (BenchFill.h): `graves` graves (default 100000),
// 1.5 occupants and 0.5 contacts per grave.
//
// Then, each in a fresh child process whose wall time and peak resident size
// (wait4 rusage) are taken, one after the other:
//
//   export   QVWebExp on the database: a full export (QVUPDATE.WEB);
//   isql     isql-fb selecting the rows the export reads of the large tables
//            (the same five SELECTs) into a file, text BLOBs written out;
//   cursor   ibx::TIBQuery over the same five SELECTs, every column read as
//            text (BLOBs included), nothing kept.
//
// and prints them side by side. Then the same again with doubled rows, for the
// export only, to show how its peak memory grows. Folders are removed at
// the end.
//
// For profiling one step on its own:
//   bench_web_export --fill <database> <graves>   makes and fills a database
//   bench_web_export --cursor <database>          one cursor read, as the child does
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchFill.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The SELECTs the full export sends for its large passes (deeds of exported
// graves, contacts, ownerships, occupants, exported graves with their map
// data), each with the select list the export's finders put in front.
const char* const kExportSelects[] = {
    "select CEMDEED.* from cemplot INNER JOIN CEMDEED ON (CEMPLOT.CODE = CEMDEED.DEEDCEMCODE) "
    "AND (CEMPLOT.DEEDNBR = CEMDEED.DEEDNBR) where cemplot.statuscode > 0",
    "select QV_CONTACTS.* from qv_contacts",
    "select QV_CONTACTS_DEEDS.* from Qv_Contacts_Deeds",
    "select CEMOCC.* from cemocc",
    "select CEMPLOT_WITH_MAPJOINS.* from CEMPLOT_WITH_MAPJOINS where "
    "CEMPLOT_WITH_MAPJOINS.statuscode > 0",
};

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
  for (const char* select : kExportSelects) {
    ibx::TIBQuery query(&database);
    query.SetSQLText(select);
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

fs::path MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "bench-web-export.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

struct RemoveFolder {
  fs::path path;
  ~RemoveFolder() {
    std::error_code ignored;  // a leftover temp folder is no reason to fail
    fs::remove_all(path, ignored);
  }
};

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

Measured Export(const fs::path& folder, const std::string& database) {
  const fs::path arguments = folder / "arguments.txt";
  std::ofstream(arguments) << "user=SYSDBA\npassword=masterkey\ndatabase=" << database << "\n";
  const Measured measured =
      RunMeasured({BENCH_WEBEXP, "@" + arguments.string()}, (folder / "export.log").string());
  if (!fs::exists(folder / "export" / "QVUPDATE.WEB")) {
    throw std::runtime_error("the export wrote no QVUPDATE.WEB; see " +
                             (folder / "export.log").string());
  }
  return measured;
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

int Bench(int graves) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  {
    const fs::path folder = MakeFolder();
    const RemoveFolder remove{folder};
    const std::string database = MakeFilled(folder, self, graves);
    const Measured exported = Export(folder, database);
    const std::string export_note = FileNote(folder / "export" / "QVUPDATE.WEB");

    // The tabular form, the quickest of isql's: it pads every row to the full
    // width of the wide columns, so the file is many times larger than the
    // data (some GiB at 100 000 graves).
    std::string selects = "SET BLOB ALL;\nSET HEADING OFF;\n";
    for (const char* select : kExportSelects) selects += std::string(select) + ";\n";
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
    const fs::path folder = MakeFolder();
    const RemoveFolder remove{folder};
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
  try {
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
      bench::Fill(argv[2], std::atoi(argv[3]));
      return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--cursor") == 0) return CursorRead(argv[2]);
    const int graves = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (graves <= 0 || argc > 2) {
      std::fprintf(stderr, "usage: bench_web_export [graves]\n");
      return 2;
    }
    return Bench(graves);
  } catch (const rtl::Exception& error) {
    std::fprintf(stderr, "%s\n", error.Describe().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
