/*
 * Builds the local metadata database from a schema and a seed script, and registers database files
 * as aliases in it. RegisterLocalDatabase first calls EnsureLocalMetadataDatabase, which calls
 * MakeMetadataDatabase only when the file is absent. That function splits both scripts into
 * statements, creates the file, runs schema before seed, and removes the file again if a statement
 * fails. The presence of the file is thus the one sign that the database is complete.
 */
#include "commons/metadata/ZinMetadataDatabaseMaker.h"

#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "commons/ibexpress/SqlScriptParser.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "rtl/Exceptions.h"

namespace meta {

namespace {

constexpr int kMetadataPageSize = 8192;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Falls back to "/usr/" when the packaged folder is absent or cannot be examined. Both results
// already end in a slash, so the caller does not pass them through WithSlash.
std::string FirebirdHomeFolder() {
  const std::filesystem::path packaged = "/usr/lib/x86_64-linux-gnu/firebird/3.0/";
  std::error_code error;
  return std::filesystem::is_directory(packaged, error) ? packaged.string() : "/usr/";
}

// The seed's "@WORD@" folders are written inside SQL string literals.
std::string FillSeed(std::string seed,
                     const std::vector<std::pair<std::string, std::string>>& words) {
  // Quotes are doubled to keep the SQL literal closed where it should be: "/data/it's/" goes in as
  // "/data/it''s/". Each search resumes after the inserted text, so a value that contains its own
  // word cannot loop forever.
  for (const auto& [word, value] : words) {
    std::string literal_text;
    for (char c : value) literal_text += c == '\'' ? std::string("''") : std::string(1, c);
    for (std::size_t at = seed.find(word); at != std::string::npos;
         at = seed.find(word, at + literal_text.size()))
      seed.replace(at, word.size(), literal_text);
  }
  return seed;
}

// Feeds the script line by line and collects a statement whenever AddLine reports one complete.
// Pieces without statement text are skipped, while real text left without a closing separator
// raises an error.
std::vector<std::string> Statements(const std::string& script) {
  zin::SqlScriptParser parser;
  parser.SetSeparator(';');
  std::vector<std::string> statements;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (parser.AddLine(line)) {
      if (zin::HasStatementText(parser.Text())) statements.push_back(parser.Text());
      parser.Clear();
    }
  }
  if (zin::HasStatementText(parser.Text()))
    throw rtl::Exception("MakeMetadataDatabase: the metadata script ends inside a statement");
  return statements;
}

// Each statement commits on its own, as a DDL script needs: a domain or
// table is usable by the statements after it only once committed.
void RunStatements(ibx::TIBDatabase& database, const std::vector<std::string>& statements) {
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  for (const std::string& text : statements) {
    ibx::TIBSQL statement(&database);
    statement.SQL().Add(text);
    transaction.StartTransaction();
    statement.ExecQuery();
    statement.Close();
    // The script's own COMMIT lines end the transaction themselves.
    if (transaction.InTransaction()) transaction.Commit();
  }
  // The transaction is local to this function and the database outlives it, so the pointer must
  // not stay behind.
  database.SetDefaultTransaction(nullptr);
}

}  // namespace

void MakeMetadataDatabase(const std::string& path, const std::string& common_data_folder) {
  const std::filesystem::path file(path);
  std::error_code error;
  if (std::filesystem::exists(file, error))
    throw rtl::Exception("MakeMetadataDatabase: " + path + " already exists; not overwritten");
  if (!std::filesystem::is_directory(file.parent_path(), error))
    throw rtl::Exception("MakeMetadataDatabase: the folder " + file.parent_path().string() +
                         " does not exist");
  // Both scripts are split before the file is created, so a malformed script fails without leaving
  // anything on disk.
  const std::vector<std::string> schema = Statements(kMetadataSchemaScript);
  const std::vector<std::string> seed = Statements(
      FillSeed(kMetadataSeedScript,
               {{"@COMMON_APPDATA@", WithSlash(common_data_folder)},
                {"@COMMON_DOCS@", WithSlash(zin::PlatformEnvironment::CommonDocuments())},
                {"@FIREBIRD_HOME@", FirebirdHomeFolder()}}));

  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.SetSQLDialect(3);
  database.Params().Add("user_name=SYSDBA");
  try {
    database.CreateDatabase(kMetadataPageSize, "UTF8");
  } catch (...) {
    zin::RaiseWithEngineAdvice(path);
  }
  try {
    RunStatements(database, schema);
    RunStatements(database, seed);
  } catch (...) {
    // A half-made metadata database would be taken for a whole one next time.
    try {
      database.DropDatabase();
    } catch (const std::exception& drop_error) {
      zin::LogException(drop_error, "While removing the half-made " + path);
      // When the drop fails, the connection is closed and the file deleted directly; the
      // error_code overload keeps a failed delete from throwing over the first error.
      database.Close();
      std::filesystem::remove(file, error);
    }
    // The inner handler has ended by now, so this raises the script's error and not the one from
    // the drop.
    throw;
  }
  database.Close();
}

bool EnsureLocalMetadataDatabase() {
  const std::string path = MetadataDatabaseName(kLocalServer);
  std::error_code error;
  if (std::filesystem::exists(path, error)) return false;
  const std::string common_data = zin::PlatformEnvironment::CommonAppData();
  // An empty folder would become "/" in WithSlash and be seeded as the root, so it is refused
  // before anything is made.
  if (common_data.empty())
    throw rtl::Exception("The common data folder for the metadata database cannot be had");
  // MakeMetadataDatabase refuses a missing parent folder, so it has to exist first.
  zin::ForceDirectoryPath(std::filesystem::path(path).parent_path().string());
  MakeMetadataDatabase(path, common_data);
  zin::DebugTrace("Made the metadata database " + path);
  return true;
}

std::string RegisterLocalDatabase(const std::string& suite, const std::string& wanted_alias,
                                  const std::string& path) {
  // The aliases read below live in the metadata database, so it must exist before they are loaded.
  EnsureLocalMetadataDatabase();
  TZinDbAliasService aliases;
  aliases.SetSuite(suite);
  aliases.SetServerName(kLocalServer);
  aliases.ReloadAliases();
  // Compares resolved paths, so "/data/x/../a.fdb" matches an alias for "/data/a.fdb". The weak
  // form also accepts a path whose last parts do not exist yet. On a match the existing alias name
  // is returned and nothing is inserted.
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(path);
  for (int i = 0; i < aliases.DbAliases().Count(); ++i) {
    const TZinDbAlias* alias = aliases.DbAliases().Items(i);
    if (!alias->AliasPath.empty() && std::filesystem::weakly_canonical(alias->AliasPath) == wanted)
      return alias->AliasName;
  }
  std::string name = wanted_alias;
  // Names are compared without regard to case. If "Main" and "main-2" are taken, the loop tries
  // "Main", then "Main-2", and settles on "Main-3".
  for (int n = 2; aliases.AliasExists(name, false); ++n)
    name = wanted_alias + "-" + std::to_string(n);
  aliases.InsertAlias(name, path, true);
  return name;
}

}  // namespace meta
