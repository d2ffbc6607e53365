// What the benchmarks share: the filler, a large organisation made through
// the access layer, and running a helper program.
//
// `Fill` connects to an empty cemetery database (made by scripts/make-database)
// and fills it through prepared INSERTs in one transaction: `graves` graves
// in two cemeteries, one deed for every two graves, 0.5 contacts per grave,
// one owner per deed, and `occupants` occupants (1.5 per grave when negative),
// two in every other grave. Names carry apostrophes and accented letters; a
// part of the rows carries memos of a few hundred characters (occupants'
// relatives, grave inscriptions, deed notes, contacts' genealogy notes). One
// grave in ten has status 0 and is not exported. The options row's web
// export folder becomes "export" beside the database and the next export a
// full one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// A folder of its own under the system's temporary folder (mkdtemp), removed
// with everything in it when the object goes; a folder that cannot be
// removed is left behind without an error, since a leftover temporary folder
// is no reason for a benchmark to fail.
class TempFolder {
 public:
  // Makes "<temp>/<prefix>.XXXXXX"; throws std::runtime_error when it cannot.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Fill(const std::string& path, int graves, int occupants = -1);

// Runs argv without a shell and returns its standard output; throws when it
// cannot start or ends with a non-zero status (the message carries what it
// printed).
std::string Run(const std::vector<std::string>& argv);

// The peak resident size of this process so far, in KiB (getrusage).
long PeakKb();
// The processor the benchmarks' children run on: $BENCH_CPU, or the last
// one this process may use.
int BenchCpu();
// Pins this process to `cpu`; throws when it cannot.
void PinTo(int cpu);
// A benchmark's main: runs `body` and returns what it returns; an exception
// is printed to the error output (a database error worded by the client
// library) and gives 1.
int ReportingErrors(const std::function<int()>& body);

}  // namespace bench
