// A full web export of a large organisation, beside two bare reads of the
// same rows.
//
// Usage: bench_web_export [graves]
//
// Makes a fresh cemetery database in a temporary folder (scripts/make-database,
// started with an argument vector) and fills it, in a child process, through
// prepared INSERTs in one transaction (the options row's export folder set
// to "export" beside the database): `graves` graves (default 100000) in two
// cemeteries, one deed for every two graves, 1.5 occupants and 0.5 contacts
// per grave, one owner per deed. Names carry apostrophes and accented
// letters; a part of the rows carries memos of a few hundred characters
// (occupants' relatives, grave inscriptions, deed notes, contacts' genealogy
// notes). One grave in ten has status 0 and is not exported.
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

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Currency.h"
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

constexpr const char* kLastNames[] = {"O'Brien", "Müller",   "Núñez",   "D'Arcy",
                                      "Schäfer", "Ångström", "Smith",   "Lefèvre",
                                      "García",  "O'Connor", "Johnson", "Weiß"};
constexpr const char* kFirstNames[] = {"Zoë",  "José", "Siobhán", "Thomas", "Renée", "Jürgen",
                                       "Mary", "Ève",  "Patrick", "María",  "Björn", "Anne"};

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;  // accented letters stay as they are: a bench needs no case rules
}

// A memo of a few hundred characters with quotes, accents and a backslash.
std::string Memo(int i) {
  return fmt::format(
      "Record {}: survived by a spouse and two children; remembered by the parish of St. Mary's "
      "and by friends from Zürich and São Paulo. The family's papers are kept at "
      "C:\\Archive\\Family\\{} together with the photographs of the funeral, the newspaper "
      "notice (\"a life of service\") and the letters of condolence sent to the cemetery office.",
      i, i % 1000);
}

std::string Level(int value) { return fmt::format("{:013}", value); }

// Fills the database; see the head of the file for what.
void Fill(const std::string& path, int graves) {
  ibx::TIBDatabase database;
  Connect(database, path);
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  auto exec = [&](const std::string& text) {
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText(text);
    sql.ExecQuery();
  };
  exec(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, CEMCFID, "
      "NEXT_INTERMENT_NUMBER) values ('OAK', 'Oak Hill Cemetery', 'OAKHILL', 'Section', 'Lot', "
      "'Grave', 1, 1)");
  exec(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, CEMCFID, "
      "NEXT_INTERMENT_NUMBER) values ('STM', 'St. Mary''s Cemetery', 'STMARY', 'Block', 'Row', "
      "'Space', 2, 1)");
  for (int code = 1; code <= 3; ++code) {
    exec(
        fmt::format("insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER, "
                    "SELECTED_FOR_EXPORT_YN, GIS_EXPORT_COLOR) values ({0}, 'Status {0}', "
                    "'STATUS {0}', 'y', '808080')",
                    code));
  }

  const char* const kCode[] = {"OAK", "STM"};
  const char* const kLevel1[] = {"OAKHILL", "STMARY"};
  // Grave i lies in cemetery i % 2 at place j = i / 2; deed j / 2 of that
  // cemetery holds graves j and j + 1.
  ibx::TIBSQL grave(&database);
  grave.SetTransaction(&transaction);
  grave.SetSQLText(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, MAPCODE, XCOORDINATE, "
      "YCOORDINATE, SITETYPECODE, OCCIDNBR, DEEDNBR, STATUSCODE, MEMCOMPANYCODE, MEMTYPECODE, "
      "MEMINSCRIPTION, UDA1, UDD1, UDD1EST, CERTIFICATENBR_DN, PLOT_ID, LONGITUDE, LATITUDE, "
      "STATUSNAME_DN, OWNERNAMES_DN, LASTEDITDATE) values (:CODE, :L1, :L2, :L3, :L4, "
      "'0000000000000', 0, :X, :Y, 0, :OCC, :DEED, :STATUS, 0, 0, :INSCRIPTION, :UDA1, :UDD1, 'N', "
      ":CERT, :PLOT, :LON, :LAT, :STATUSNAME, :OWNERS, '2020-01-01 10:00:00')");
  grave.Prepare();
  for (int i = 0; i < graves; ++i) {
    const int cem = i % 2;
    const int j = i / 2;
    const int status = i % 10 == 9 ? 0 : 1 + i % 3;
    grave.ParamByName("CODE").SetAsString(kCode[cem]);
    grave.ParamByName("L1").SetAsString(kLevel1[cem]);
    grave.ParamByName("L2").SetAsString(Level(j / 1000 + 1));
    grave.ParamByName("L3").SetAsString(Level(j / 10 % 100 + 1));
    grave.ParamByName("L4").SetAsString(Level(j % 10 + 1));
    grave.ParamByName("X").SetAsInteger(j % 1000);
    grave.ParamByName("Y").SetAsInteger(j / 1000);
    grave.ParamByName("OCC").SetAsInteger(j + 1);
    grave.ParamByName("DEED").SetAsString(fmt::format("{:016}", j / 2 + 1));
    grave.ParamByName("STATUS").SetAsInteger(status);
    grave.ParamByName("INSCRIPTION").SetAsString(i % 4 == 0 ? Memo(i) : "In loving memory");
    grave.ParamByName("UDA1").SetAsString(i % 7 == 0 ? "Row's end" : "");
    grave.ParamByName("UDD1").SetAsDate(-657434.0);  // the blank date
    grave.ParamByName("CERT").SetAsString(fmt::format("C-{}", j / 2 + 1));
    grave.ParamByName("PLOT").SetAsInteger(i + 1);
    grave.ParamByName("LON").SetAsString(fmt::format("-89.{:05}", i % 100000));
    grave.ParamByName("LAT").SetAsString(fmt::format("39.{:05}", j % 100000));
    grave.ParamByName("STATUSNAME").SetAsString(fmt::format("Status {}", status));
    grave.ParamByName("OWNERS").SetAsString(kLastNames[j % 12]);
    grave.ExecQuery();
  }

  ibx::TIBSQL deed(&database);
  deed.SetTransaction(&transaction);
  deed.SetSQLText(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CERTIFICATENBR_UPPER, NOTES, "
      "ORIGINAL_OWNER, CEMDEED_ID, LASTEDITDATE) values (:CODE, :NBR, :CERT, :CERT, :NOTES, "
      ":OWNER, :ID, '2020-01-01 10:00:00')");
  deed.Prepare();
  ibx::TIBSQL owner(&database);
  owner.SetTransaction(&transaction);
  owner.SetSQLText(
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER, QVCONTACTDEEDID, "
      "LASTEDITDATE) values (:CONTACT, :CODE, :NBR, 'Y', :ID, '2020-01-01 10:00:00')");
  owner.Prepare();
  const int contacts = graves / 2;
  const int deeds_per_cemetery = (graves / 2 + 1) / 2 + 1;
  int deed_id = 0;
  for (int cem = 0; cem < 2; ++cem) {
    for (int d = 0; d < deeds_per_cemetery; ++d) {
      ++deed_id;
      const std::string number = fmt::format("{:016}", d + 1);
      deed.ParamByName("CODE").SetAsString(kCode[cem]);
      deed.ParamByName("NBR").SetAsString(number);
      deed.ParamByName("CERT").SetAsString(fmt::format("C-{}", d + 1));
      deed.ParamByName("NOTES").SetAsString(d % 3 == 0 ? Memo(d) : "");
      deed.ParamByName("OWNER").SetAsString(kLastNames[d % 12]);
      deed.ParamByName("ID").SetAsInteger(deed_id);
      deed.ExecQuery();
      owner.ParamByName("CONTACT").SetAsInteger(deed_id % contacts + 1);
      owner.ParamByName("CODE").SetAsString(kCode[cem]);
      owner.ParamByName("NBR").SetAsString(number);
      owner.ParamByName("ID").SetAsInteger(deed_id);
      owner.ExecQuery();
    }
  }

  // Occupant k lies in grave (2k) / 3, so every other grave holds two.
  ibx::TIBSQL occupant(&database);
  occupant.SetTransaction(&transaction);
  occupant.SetSQLText(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCLNAME_UPPER, "
      "OCCFNAME_UPPER, OCCDOB, OCCDOD, OCCDATEOFBURIAL, BURIALTYPECODE, CVTYPECODE, ETHNICBGCODE, "
      "SERVICEBRANCHCODE, FUNERALHOMECODE, FAITHESTCODE, OCCPLACEOFBIRTH, RELATIVES, OPENING_COST, "
      "CLOSING_COST, CEMOCCLEVEL1_DN, OCCUPANT_ID, OSTRELURL, LASTEDITDATE) values (:CODE, :NBR, "
      ":LEVEL, :LNAME, :FNAME, :LUPPER, :FUPPER, :DOB, :DOD, :DOD, 0, 0, 0, 0, 0, 0, :BIRTHPLACE, "
      ":RELATIVES, :COST, 0, :L1, :ID, :URL, '2020-01-01 10:00:00')");
  occupant.Prepare();
  const int occupants = graves + graves / 2;
  for (int k = 0; k < occupants; ++k) {
    const int i = static_cast<int>(2LL * k / 3);
    const int level = k > 0 && 2LL * (k - 1) / 3 == i ? 1 : 0;
    const std::string last = kLastNames[k % 12];
    const std::string first = kFirstNames[k / 12 % 12];
    occupant.ParamByName("CODE").SetAsString(kCode[i % 2]);
    occupant.ParamByName("NBR").SetAsInteger(i / 2 + 1);
    occupant.ParamByName("LEVEL").SetAsInteger(level);
    occupant.ParamByName("LNAME").SetAsString(last);
    occupant.ParamByName("FNAME").SetAsString(first);
    occupant.ParamByName("LUPPER").SetAsString(Upper(last));
    occupant.ParamByName("FUPPER").SetAsString(Upper(first));
    occupant.ParamByName("DOB").SetAsDate(1.0 + k % 30000);
    occupant.ParamByName("DOD").SetAsDate(30000.0 + k % 15000);
    occupant.ParamByName("BIRTHPLACE").SetAsString(k % 2 ? "Springfield" : "Zürich");
    occupant.ParamByName("RELATIVES").SetAsString(k % 3 == 0 ? Memo(k) : "");
    occupant.ParamByName("COST").SetAsCurrency(rtl::Currency::FromRaw(4500000 + 5000 * (k % 10)));
    occupant.ParamByName("L1").SetAsString(kLevel1[i % 2]);
    occupant.ParamByName("ID").SetAsInteger(k + 1);
    occupant.ParamByName("URL").SetAsString(
        k % 4 == 0 ? fmt::format("https://memorials.example.org/{}", k) : "");
    occupant.ExecQuery();
  }

  ibx::TIBSQL contact(&database);
  contact.SetTransaction(&transaction);
  contact.SetSQLText(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
      "FIRST_NAME_UPPER, ADDRESS1, CITY, STATE, ZIPCODE, UDD1, GENEALOGY_NOTES, LASTEDITDATE) "
      "values (:ID, :LNAME, :FNAME, :LUPPER, :FUPPER, :ADDRESS, 'Springfield', 'IL', '62704', "
      ":UDD1, :NOTES, '2020-01-01 10:00:00')");
  contact.Prepare();
  for (int c = 0; c < contacts; ++c) {
    const std::string last = kLastNames[(c + 5) % 12];
    const std::string first = kFirstNames[c % 12];
    contact.ParamByName("ID").SetAsInteger(c + 1);
    contact.ParamByName("LNAME").SetAsString(last);
    contact.ParamByName("FNAME").SetAsString(first);
    contact.ParamByName("LUPPER").SetAsString(Upper(last));
    contact.ParamByName("FUPPER").SetAsString(Upper(first));
    contact.ParamByName("ADDRESS").SetAsString(fmt::format("{} Río Grande Ave", c % 900 + 1));
    contact.ParamByName("UDD1").SetAsDate(-657434.0);
    contact.ParamByName("NOTES").SetAsString(c % 5 == 0 ? Memo(c) : "");
    contact.ExecQuery();
  }
  // The export folder is "export" beside the database, and the next export a
  // full one.
  std::string folder = (fs::absolute(path).parent_path() / "export").string() + "/";
  std::string quoted;
  for (char c : folder) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  exec("update QV_OPTIONS set WEBEXPORTPATH = '" + quoted +
       "', EXPORTSINCEDATE = date '0100-01-01'");
  transaction.Commit();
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
      Fill(argv[2], std::atoi(argv[3]));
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
