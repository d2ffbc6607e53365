// The database domain catalogue: the user-defined column domains of the
// connected database, named by their type names ("TSyAllCityDomain" for
// SY_ALL_CITY), with their field types and text lengths.
//
// Text fields are limited to the length of their column's domain, which is
// never compiled in but asked of this catalogue by type name. One global
// catalogue exists for the whole run (`GlobalZinDaoDomains`); the desktop
// connection fills it after connecting (`LoadDomainCatalogue`) and empties it
// after disconnecting (`UnloadDomainCatalogue`). A program that opens the data
// store without that connection leaves it empty, so every size lookup gives 0.
//
// The catalogue owns its entries and borrows its database. Used on one thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ibx {
class TIBDatabase;
}  // namespace ibx

namespace zin {

// "T" + each "_"-separated part of a catalogue name with its first character
// upper-cased and the rest lower-cased + "Domain"; the catalogue's blank
// padding is trimmed away. Empty for a blank name.
std::string DomainTypeName(std::string_view catalogue_name);

// One catalogue entry.
class TZinDaoDomain {
 public:
  TZinDaoDomain() = default;
  TZinDaoDomain(std::string name, int field_type, int size);

  // The domain's type name, for example "TVx4Alpha10Domain".
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  // The catalogue's field type code (RDB$FIELD_TYPE).
  int FieldType() const { return FFieldType; }
  void SetFieldType(int field_type) { FFieldType = field_type; }
  // The length in characters of a text domain (CHAR, VARCHAR, CSTRING); 0 for
  // every other type.
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  // Name upper-cased, then trimmed.
  std::string NameUpper() const;

 private:
  std::string FName;
  int FFieldType = 0;
  int FSize = 0;
};

class TZinDaoDomains {
 public:
  TZinDaoDomains() = default;
  TZinDaoDomains(const TZinDaoDomains&) = delete;
  TZinDaoDomains& operator=(const TZinDaoDomains&) = delete;

  // The connection to read from; borrowed; none until set.
  ibx::TIBDatabase* Database() const { return FDatabase; }
  void SetDatabase(ibx::TIBDatabase* database) { FDatabase = database; }

  int DomainCount() const { return static_cast<int>(FDomains.size()); }
  // The entry at index, in catalogue-name order; raises EListError when index
  // is outside 0 .. DomainCount - 1.
  const TZinDaoDomain& Domains(int index) const;

  // Appends the entry and takes ownership of it; nullptr is ignored.
  void Add(std::unique_ptr<TZinDaoDomain> domain);
  // Frees all entries.
  void Clear();
  // Reloads the catalogue from Database; with no database it only clears.
  // A database error propagates; the entries read before it stay.
  void Execute();
  // Writes one line "name=size" per entry, in list order, as a text file.
  // Raises EFCreateError when the file cannot be written.
  void SaveListToFile(const std::string& file_name) const;

  // The Size of the entry FindDomain finds; 0 when there is none.
  int GetDomainSize(std::string_view name) const;
  // The first entry whose NameUpper equals name upper-cased and trimmed;
  // nullptr when absent. The entry stays owned by the catalogue.
  const TZinDaoDomain* FindDomain(std::string_view name) const;
  // Like FindDomain; an absent name raises Exception "Domain <name> not found".
  const TZinDaoDomain& DomainByName(std::string_view name) const;

 private:
  ibx::TIBDatabase* FDatabase = nullptr;
  std::vector<std::unique_ptr<TZinDaoDomain>> FDomains;
};

// The one catalogue of the run; empty until LoadDomainCatalogue.
TZinDaoDomains& GlobalZinDaoDomains();

// Gives the open database to the global catalogue and fills it (the desktop
// connection's after-connect step). A database error propagates.
void LoadDomainCatalogue(ibx::TIBDatabase& database);
// Empties the global catalogue and forgets its database (after disconnect).
void UnloadDomainCatalogue();

}  // namespace zin
