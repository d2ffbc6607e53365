#include "commons/ddl/ZinDaoDomains.h"

#include <algorithm>
#include <string>

#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

std::string DomainTypeName(std::string_view catalogue_name) {
  rtl::TStringList parts;
  SplitQuoted(catalogue_name, "_", parts);
  std::string joined;
  for (int i = 0; i < parts.Count(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    joined += rtl::UpperCase(part.substr(0, 1));
    joined += rtl::LowerCase(part.substr(1));
  }
  // The catalogue pads names with blanks; the padding ends up in the last part.
  joined = rtl::Trim(joined);
  if (joined.empty()) return {};
  return "T" + joined + "Domain";
}

TZinDaoDomain::TZinDaoDomain(std::string name, int field_type, int size)
    : FName(std::move(name)), FFieldType(field_type), FSize(size) {}

std::string TZinDaoDomain::NameUpper() const { return rtl::Trim(rtl::UpperCase(FName)); }

const TZinDaoDomain& TZinDaoDomains::Domains(int index) const {
  if (index < 0 || index >= DomainCount()) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *FDomains[index];
}

void TZinDaoDomains::Add(std::unique_ptr<TZinDaoDomain> domain) {
  // Ownership is unique, so the same entry can never be in the list twice.
  if (domain != nullptr) FDomains.push_back(std::move(domain));
}

void TZinDaoDomains::Clear() { FDomains.clear(); }

namespace {

// The catalogue's field type codes of the text types CHAR, VARCHAR and CSTRING.
bool IsTextFieldType(int field_type) {
  return field_type == 14 || field_type == 37 || field_type == 40;
}

}  // namespace

void TZinDaoDomains::Execute() {
  Clear();
  if (FDatabase == nullptr) return;

  ibx::TIBTransaction transaction(FDatabase);
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
  transaction.SetDefaultAction(ibx::TTransactionAction::TARollback);
  transaction.SetIdleTimer(300000);
  ibx::TIBQuery query(FDatabase);
  query.SetTransaction(&transaction);
  query.SetParamCheck(false);
  query.SetUnidirectional(true);

  transaction.StartTransaction();
  query.SetSQLText(
      "SELECT * FROM rdb$fields r where r.rdb$system_flag <> 1 and r.rdb$field_name not like "
      "'RDB$%' ORDER BY r.rdb$field_name ");
  query.Open();
  for (; !query.Eof(); query.Next()) {
    auto domain = std::make_unique<TZinDaoDomain>();
    domain->SetName(DomainTypeName(query.FieldByName("RDB$FIELD_NAME").AsString()));
    domain->SetFieldType(query.FieldByName("RDB$FIELD_TYPE").AsInteger());
    if (IsTextFieldType(domain->FieldType())) {
      // RDB$FIELD_LENGTH counts bytes, which is the character count only for a
      // single-byte character set; RDB$CHARACTER_LENGTH counts characters in
      // every character set, so a UTF8 domain does not report four times its width.
      ibx::TIBField& characters = query.FieldByName("RDB$CHARACTER_LENGTH");
      domain->SetSize(characters.IsNull() ? query.FieldByName("RDB$FIELD_LENGTH").AsInteger()
                                          : characters.AsInteger());
    }
    Add(std::move(domain));
  }
  // Only read; when a step above fails the transaction's destructor rolls it
  // back, which for a read is the same as the commit here.
  if (transaction.InTransaction()) transaction.Commit();
}

void TZinDaoDomains::SaveListToFile(const std::string& file_name) const {
  rtl::TStringList lines;
  for (const auto& domain : FDomains) {
    lines.Add(domain->Name() + "=" + std::to_string(domain->Size()));
  }
  lines.SaveToFile(file_name);
}

int TZinDaoDomains::GetDomainSize(std::string_view name) const {
  const TZinDaoDomain* domain = FindDomain(name);
  return domain == nullptr ? 0 : domain->Size();
}

const TZinDaoDomain* TZinDaoDomains::FindDomain(std::string_view name) const {
  const std::string wanted = rtl::Trim(rtl::UpperCase(name));
  for (const auto& domain : FDomains) {
    if (domain->NameUpper() == wanted) return domain.get();
  }
  return nullptr;
}

const TZinDaoDomain& TZinDaoDomains::DomainByName(std::string_view name) const {
  const TZinDaoDomain* domain = FindDomain(name);
  if (domain == nullptr) throw rtl::Exception("Domain " + std::string(name) + " not found");
  return *domain;
}

TZinDaoDomains& GlobalZinDaoDomains() {
  static TZinDaoDomains catalogue;
  return catalogue;
}

void LoadDomainCatalogue(ibx::TIBDatabase& database) {
  TZinDaoDomains& catalogue = GlobalZinDaoDomains();
  catalogue.SetDatabase(&database);
  catalogue.Execute();
}

void UnloadDomainCatalogue() {
  TZinDaoDomains& catalogue = GlobalZinDaoDomains();
  catalogue.Clear();
  // The database may be freed after it disconnects; never keep a dangling reference.
  catalogue.SetDatabase(nullptr);
}

}  // namespace zin
