// The web exporter's program entry: runs one export on the global data store.
#include <iostream>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/web/ExportStop.h"
#include "rtl/Exceptions.h"
#include "webexport/QVWebExp.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Hang-up, termination and interrupt end the run like an error: the
  // temporary script is removed and nothing is committed.
  const cem::ScopedExportStopSignals stop_signals;
  try {
    return webexport::RunWebExport(argv[0], arguments, *cem::CemStorage(), std::cout);
  } catch (const rtl::Exception& error) {
    // An error before the protected section (an unreadable "@" file).
    std::cout << error.Describe() << std::endl;
  } catch (const std::exception& error) {
    std::cout << "Exception: " << error.what() << std::endl;
  }
  return 1;
}
