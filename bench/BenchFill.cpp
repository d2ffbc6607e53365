/*
 * Fills a cemetery database with rows computed from their row numbers, and gives the benchmarks
 * helpers for running a program, reading peak memory, pinning to a processor, keeping a temporary
 * folder and reporting errors. Fill works through one connection and one transaction: single
 * statements go through a small lambda, the large tables through prepared statements run in loops
 * with new parameter values. Graves, deeds, occupants and contacts refer to each other by formulas
 * on the loop counters, not by lookups, so a change to one formula must be carried to the tables
 * that repeat it.
 */
#include "BenchFill.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <firebird/Interface.h>
#include <fmt/format.h>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Currency.h"
#include "rtl/Exceptions.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

void Connect(ibx::TIBDatabase& database, const std::string& path) {
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
}

// The loops in Fill index both name lists modulo 12. A shorter list would be read past its end,
// and entries beyond the twelfth would not be used.
constexpr const char* kLastNames[] = {"O'Brien", "Müller",   "Núñez",   "D'Arcy",
                                      "Schäfer", "Ångström", "Smith",   "Lefèvre",
                                      "García",  "O'Connor", "Johnson", "Weiß"};
constexpr const char* kFirstNames[] = {"Zoë",  "José", "Siobhán", "Thomas", "Renée", "Jürgen",
                                       "Mary", "Ève",  "Patrick", "María",  "Björn", "Anne"};

// Changes only the bytes a to z. The bytes of a UTF-8 accented letter lie outside that range, so
// the encoding stays whole: "Müller" becomes "MüLLER".
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;  // accented letters stay as they are: a bench needs no case rules
}

// A memo of a few hundred characters with quotes, accents and a backslash.
std::string Memo(int i) {
  // The record number makes each text differ, while the folder number repeats after 1000: record
  // 12345 names folder 345. The quotes and backslashes need no SQL escaping because Fill passes
  // memos as parameters.
  return fmt::format(
      "Record {}: survived by a spouse and two children; remembered by the parish of St. Mary's "
      "and by friends from Zürich and São Paulo. The family's papers are kept at "
      "C:\\Archive\\Family\\{} together with the photographs of the funeral, the newspaper "
      "notice (\"a life of service\") and the letters of condolence sent to the cemetery office.",
      i, i % 1000);
}

// Pads to 13 digits, so 13 becomes "0000000000013". This is the width of the fixed LEVEL5 text in
// the grave insert, and it makes text order agree with number order.
std::string Level(int value) { return fmt::format("{:013}", value); }

}  // namespace

void Fill(const std::string& path, int graves, int occupants) {
  // The default for 1000 graves is 1500 occupants, which just reaches the last grave: occupant
  // 1499 lies in grave 2 * 1499 / 3 = 999.
  if (occupants < 0) occupants = graves + graves / 2;
  ibx::TIBDatabase database;
  Connect(database, path);
  // Declared after the database, so it is destroyed before it; the statements declared below go
  // before both.
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  // For statements run once: each call makes its own statement object inside the shared
  // transaction. The text is SQL as it stands, so quotes in it must already be doubled.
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
  // These are the codes 1 to 3 that graves get below. Status 0 gets no row here.
  for (int code = 1; code <= 3; ++code) {
    exec(
        fmt::format("insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER, "
                    "SELECTED_FOR_EXPORT_YN, GIS_EXPORT_COLOR) values ({0}, 'Status {0}', "
                    "'STATUS {0}', 'y', '808080')",
                    code));
  }

  // Both arrays are indexed by cemetery number, 0 or 1, and must match the CODE and LEVEL1NAME
  // values of the two cemeteries inserted above.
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
  // Prepared once before the loop, so that each grave costs an execution and not another parse of
  // the statement.
  grave.Prepare();
  for (int i = 0; i < graves; ++i) {
    const int cem = i % 2;
    const int j = i / 2;
    // Graves 9, 19, 29 and so on get status 0, the others 1 to 3: grave 4 gets 1 + 4 % 3 = 2.
    // Since those numbers are odd, the graves with status 0 all lie in the second cemetery.
    const int status = i % 10 == 9 ? 0 : 1 + i % 3;
    grave.ParamByName("CODE").SetAsString(kCode[cem]);
    grave.ParamByName("L1").SetAsString(kLevel1[cem]);
    // The three levels are j split into thousands, tens and units, each counted from 1, so no two
    // graves of a cemetery share a place. For j = 12345 they are 13, 35 and 6.
    grave.ParamByName("L2").SetAsString(Level(j / 1000 + 1));
    grave.ParamByName("L3").SetAsString(Level(j / 10 % 100 + 1));
    grave.ParamByName("L4").SetAsString(Level(j % 10 + 1));
    grave.ParamByName("X").SetAsInteger(j % 1000);
    grave.ParamByName("Y").SetAsInteger(j / 1000);
    // The number that ties occupants to their grave: the occupant loop computes the same value as
    // i / 2 + 1.
    grave.ParamByName("OCC").SetAsInteger(j + 1);
    // Must be formatted just as the deed loop formats its number, 16 digits counted from 1. Graves
    // j = 0 and 1 name deed 1, j = 2 and 3 deed 2.
    grave.ParamByName("DEED").SetAsString(fmt::format("{:016}", j / 2 + 1));
    grave.ParamByName("STATUS").SetAsInteger(status);
    grave.ParamByName("INSCRIPTION").SetAsString(i % 4 == 0 ? Memo(i) : "In loving memory");
    grave.ParamByName("UDA1").SetAsString(i % 7 == 0 ? "Row's end" : "");
    grave.ParamByName("UDD1").SetAsDate(-657434.0);  // the blank date
    grave.ParamByName("CERT").SetAsString(fmt::format("C-{}", j / 2 + 1));
    grave.ParamByName("PLOT").SetAsInteger(i + 1);
    // The counter becomes the five decimals, so grave 42 lies at -89.00042. The remainder keeps it
    // to five digits, and longitudes repeat after 100000 graves.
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
  // Contacts are inserted last, but the owner rows already use their ids, which run from 1 to this
  // number. It also serves as a divisor below, so Fill needs at least two graves.
  const int contacts = graves / 2;
  // Rounded up so that each deed number named by a grave has its row. With 1000 graves this gives
  // 251 per cemetery, while the graves use numbers 1 to 250.
  const int deeds_per_cemetery = (graves / 2 + 1) / 2 + 1;
  int deed_id = 0;
  for (int cem = 0; cem < 2; ++cem) {
    for (int d = 0; d < deeds_per_cemetery; ++d) {
      // Runs on across both cemeteries, whereas the deed number starts again at 1 in each; a deed
      // is therefore told apart by cemetery code and number together.
      ++deed_id;
      const std::string number = fmt::format("{:016}", d + 1);
      deed.ParamByName("CODE").SetAsString(kCode[cem]);
      deed.ParamByName("NBR").SetAsString(number);
      deed.ParamByName("CERT").SetAsString(fmt::format("C-{}", d + 1));
      deed.ParamByName("NOTES").SetAsString(d % 3 == 0 ? Memo(d) : "");
      deed.ParamByName("OWNER").SetAsString(kLastNames[d % 12]);
      deed.ParamByName("ID").SetAsInteger(deed_id);
      deed.ExecQuery();
      // Goes round the contacts and stays within 1 to contacts. With 500 contacts, deed 1 belongs
      // to contact 2, deed 500 to contact 1 and deed 501 to contact 2 again.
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
  for (int k = 0; k < occupants; ++k) {
    // Doubling in 64 bits keeps a large k from overflowing int. Occupants 0 to 5 lie in graves 0,
    // 0, 1, 2, 2 and 3.
    const int i = static_cast<int>(2LL * k / 3);
    // Level 1 when the occupant before lies in the same grave, else 0. Occupants 3 and 4 share
    // grave 2 and get levels 0 and 1, so grave number and level together stay unique within a
    // cemetery.
    const int level = k > 0 && 2LL * (k - 1) / 3 == i ? 1 : 0;
    const std::string last = kLastNames[k % 12];
    // The first name moves on only after all twelve last names, which gives 144 different pairs
    // before one repeats.
    const std::string first = kFirstNames[k / 12 % 12];
    occupant.ParamByName("CODE").SetAsString(kCode[i % 2]);
    occupant.ParamByName("NBR").SetAsInteger(i / 2 + 1);
    occupant.ParamByName("LEVEL").SetAsInteger(level);
    occupant.ParamByName("LNAME").SetAsString(last);
    occupant.ParamByName("FNAME").SetAsString(first);
    occupant.ParamByName("LUPPER").SetAsString(Upper(last));
    occupant.ParamByName("FUPPER").SetAsString(Upper(first));
    // Births take day numbers 1 to 30000 and deaths 30000 to 44999, so no death comes before its
    // birth. The statement uses :DOD for the burial date as well.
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
    // Both indexes move together here, so contacts have twelve different names in all, unlike the
    // 144 of the occupants.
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
  // Doubles each apostrophe, since the path is put into the SQL text below and not passed as a
  // parameter: "O'Hara/" becomes "O''Hara/".
  for (char c : folder) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  // Without a where clause this changes whatever rows the options table holds and adds none. The
  // folder itself is not created here.
  exec("update QV_OPTIONS set WEBEXPORTPATH = '" + quoted +
       "', EXPORTSINCEDATE = date '0100-01-01'");
  // Nothing is committed before this point, so an exception earlier in Fill never reaches the
  // commit.
  transaction.Commit();
}

// Runs argv without a shell and returns its standard output; throws when it
// cannot start or ends with a non-zero status.
std::string Run(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child sends its standard output into the pipe and leaves its error output where the
  // parent's goes. Both original pipe ends are closed once the copy is made.
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be a path to the program, and argv must not be
    // empty. It returns only on failure.
    execv(args[0], args.data());
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
    // Leaves without running the exit handlers or flushing the buffers copied from the parent,
    // which would otherwise print pending output twice.
    _exit(127);
  }
  // The parent must drop its own write end, or the read loop would never see the end of the
  // output. Reading comes before waitpid because a child that fills the pipe would block while the
  // parent waited for it.
  close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The status shown is the raw wait status, so on Linux an exit code of 1 appears as 256.
    throw std::runtime_error(fmt::format("{} failed (status {}):\n{}", argv[0], status, output));
  }
  return output;
}

long PeakKb() {
  rusage usage{};
  // Counts this process without its children. It is a high-water mark, so it does not fall when
  // memory is given back.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int BenchCpu() {
  // The variable is taken without a check against the allowed processors, and text that is not a
  // number gives 0.
  if (const char* cpu = std::getenv("BENCH_CPU")) return std::atoi(cpu);
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return 0;
}

void PinTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  // The 0 means the calling thread; threads and child processes it starts afterwards inherit the
  // setting.
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    throw std::runtime_error(fmt::format("cannot pin to processor {}", cpu));
  }
}

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
  // holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;  // a leftover temporary folder is no reason to fail
  std::filesystem::remove_all(path_, ignored);
}

// Handlers are tried in order, so the two special types stand before std::exception to keep their
// own wording. An exception of another type passes through to the caller.
int ReportingErrors(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Firebird::FbException& error) {
    char text[1024];
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text,
                                                                          error.getStatus());
    std::fprintf(stderr, "%s\n", text);
  } catch (const rtl::Exception& error) {
    std::fprintf(stderr, "%s\n", error.Describe().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}

}  // namespace bench
