// Writes the desktop's schema script from the generated isql script:
//
//   cem_schema_script <isql script> <schema script> <count file>
//
// The schema script holds the same statements for the schema manager's
// interpreter (SchemaScriptWriter.h). The count file receives the number of
// statements the interpreter counts in it, one line: the schema revision a
// database has once the whole script ran, which scripts/make-database records
// in the databases it makes. Exits 1 with the reason on standard error.
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "SchemaScriptWriter.h"
#include "commons/ibexpress/IbxSqlScriptInterpreter.h"

namespace {

constexpr const char* kHeader =
    "-- Generated from schema/ by tools/schemascript; do not edit.\n"
    "-- The cemetery schema for the desktop's schema manager: each statement\n"
    "-- is one schema revision and ends with the line whose last character is\n"
    "-- the interpreter's separator.\n";

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: cem_schema_script <isql script> <schema script> <count file>\n";
    return 2;
  }
  try {
    const std::string script = zin::InterpreterScriptFromIsql(ReadFile(argv[1]), kHeader);
    WriteFile(argv[2], script);
    // Counted by the interpreter the schema manager uses, so that the
    // revision recorded in new databases is the one the program expects.
    zin::TIbxSqlScriptInterpreter interpreter;
    interpreter.SetFileName(argv[2]);
    const std::int32_t count = interpreter.HighestStatementNumber();
    if (count <= 0) throw std::runtime_error(std::string(argv[1]) + " holds no statement");
    WriteFile(argv[3], std::to_string(count) + "\n");
  } catch (const std::exception& e) {
    std::cerr << "cem_schema_script: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
