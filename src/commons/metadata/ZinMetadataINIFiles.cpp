/*
 * Loads option rows into in-memory INI sections and turns later edits back into row changes. A
 * service makes its file at the first INI call; after that, edits stay in memory until UpdateFile
 * compares them with the stored rows. The erase records link the two: DeleteKey and EraseSection
 * fill them, RowErased consults them, and a load or a successful write empties them. Changing the
 * user reloads the user file first and then calls the registered proxies, so they already see the
 * new values.
 */
#include "commons/metadata/ZinMetadataINIFiles.h"

#include <algorithm>

#include "commons/ibx/IBErrors.h"
#include "commons/metadata/AppOptionsStore.h"
#include "commons/metadata/UserOptionsStore.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

// Lower case makes the key match whatever case the caller used, as the file itself does: ("Main",
// "Width") gives "main\nwidth". The line break keeps pairs such as ("ab", "c") and ("a", "bc")
// apart.
std::string KeyOf(const std::string& section, const std::string& ident) {
  return rtl::LowerCase(section) + '\n' + rtl::LowerCase(ident);
}

}  // namespace

// ---- TZinMetadataINIFile

void TZinMetadataINIFile::DeleteKey(const std::string& section, const std::string& ident) {
  // The erasure is recorded even when the key is not in memory. Without the record, UpdateFile
  // could not tell a deleted key from a row that another workstation added after loading.
  erased_keys_.insert(KeyOf(section, ident));
  zin::TZINMemIniFile::DeleteKey(section, ident);
}

void TZinMetadataINIFile::EraseSection(const std::string& section) {
  // One section entry covers all its idents, including rows of that section that were never loaded
  // here.
  erased_sections_.insert(rtl::LowerCase(section));
  zin::TZINMemIniFile::EraseSection(section);
}

void TZinMetadataINIFile::ForgetErased() {
  erased_keys_.clear();
  erased_sections_.clear();
}

bool TZinMetadataINIFile::RowErased(const std::string& section, const std::string& ident) {
  // Memory wins over the erase records: a key that was erased and then written again exists, so
  // its row stays unless the new value is empty.
  if (ValueExists(section, ident)) return ReadString(section, ident, "").empty();
  // A row that is neither in memory nor recorded as erased gives false and is left alone.
  return erased_keys_.contains(KeyOf(section, ident)) ||
         erased_sections_.contains(rtl::LowerCase(section));
}

void TZinMetadataINIFile::ForEachLine(
    const std::function<void(const std::string&, const std::string&, const std::string&)>& visit) {
  rtl::TStringList sections;
  ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    rtl::TStringList lines;
    ReadSectionValues(sections[s], lines);
    for (int l = 0; l < lines.Count(); ++l)
      visit(sections[s], lines.Names(l), lines.ValueFromIndex(l));
  }
}

// Starts a new section whenever the section name changes from one row to the next, so the rows
// must arrive ordered by section; both queries that feed it sort by OPT_SECTION, OPT_IDENT.
template <class Rows>
void TZinMetadataINIFile::FillSections(Rows* rows) {
  Clear();
  std::string current;
  // Null until the first row, so that a first row with an empty section name, which equals the
  // initial `current`, still opens a section.
  rtl::TStringList* lines = nullptr;
  for (int i = 0; i < rows->Count(); ++i) {
    const auto* row = rows->Items(i);
    if (lines == nullptr || row->GetOptSection() != current) {
      current = rtl::Trim(row->GetOptSection());
      lines = &AddSection(current);
    }
    lines->Add(rtl::Trim(row->GetOptIdent()) + "=" + rtl::Trim(row->GetOptValue()));
  }
}

// ---- application and suite files

std::string TZinMetadataAppINIFile::OptAppCode() const { return FParent->AppCode(); }

void TCustomZinMetadataAppINIFile::LoadSections() {
  ForgetErased();
  try {
    // The connection is held by this object until the block ends, so the query and the copying of
    // its rows must stay inside the block.
    ServiceConnection connection(*FParent);
    TAppOptions* rows = TAppOptions_ByCreateSQL(
        KmdStorage(), " from APP_OPTIONS  where OPT_SUITE=" + zin::SqlQuote(FParent->Suite()) +
                          " and OPT_APP=" + zin::SqlQuote(OptAppCode()) +
                          " order by OPT_SECTION, OPT_IDENT");
    FillSections(rows);
  } catch (const ibx::EIBInterBaseError& error) {
    // The options of an unreachable server are simply absent.
    if (error.SQLCode() == -902)
      zin::LogException(error, "ServerName = " + FParent->StoredServerName());
  } catch (const rtl::Exception& error) {
    // Callers see a plain rtl::Exception with the same message and cannot tell the original type.
    throw rtl::Exception(error.Message());
  }
}

// Deletes rows first, then updates or adds a row for each line in memory, and sends it all with
// one Apply call. The row list is not limited to this file, hence the test on suite and code
// before a row may be deleted.
void TCustomZinMetadataAppINIFile::UpdateFile() {
  ServiceConnection connection(*FParent);
  TStorage& store = KmdStorage();
  const std::string suite = FParent->Suite();
  const std::string code = OptAppCode();
  TAppOptions* rows = TAppOptions_All(store);
  // Runs backwards because Delete(i) moves the later rows down; going forwards would skip the row
  // after a deleted one.
  for (int i = rows->Count() - 1; i >= 0; --i) {
    const TCustomAppOption* row = rows->Items(i);
    if (row->GetOptSuite() == suite && row->GetOptApp() == code &&
        RowErased(row->GetOptSection(), row->GetOptIdent()))
      rows->Delete(i);
  }
  ForEachLine([&](const std::string& section, const std::string& ident, const std::string& value) {
    TCustomAppOption* row = rows->FindItemPK(suite, code, section, ident);
    if (row == nullptr) {
      row = rows->Add();
      row->SetOptSuite(suite);
      row->SetOptApp(code);
      row->SetOptSection(section);
      row->SetOptIdent(ident);
    }
    row->SetOptValue(value);
  });
  store.ApplyUserAndAppOptions();
  // Reached only when the apply did not raise. After a failure the erase records remain, so a
  // repeated UpdateFile still deletes those rows.
  ForgetErased();
}

// ---- user file

void TZinMetadataUserINIFile::SetUserName(const std::string& value) {
  // Setting the same name again neither reloads nor notifies, and so keeps unsaved edits. A
  // different name drops them.
  if (value == FUserName) return;
  // Must be set before LoadSections, which selects the rows by this name.
  FUserName = value;
  LoadSections();
  FParent->NotifyObservers();
}

void TZinMetadataUserINIFile::WriteString(const std::string& section, const std::string& ident,
                                          const std::string& value) {
  // A name made of spaces is refused like an empty one.
  if (rtl::Trim(FUserName).empty())
    throw rtl::Exception("Cannot update user options with no username set");
  zin::TZINMemIniFile::WriteString(section, ident, value);
}

void TZinMetadataUserINIFile::LoadSections() {
  // Cleared before anything can fail or return, so that one user's options never remain visible
  // under another name or under none. Database errors are passed on to the caller.
  Clear();
  ForgetErased();
  if (FUserName.empty()) return;
  ServiceConnection connection(*FParent);
  TUserOptions* rows = TUserOptions_ByCreateSQL(
      KmdStorage(), " from USER_OPTIONS  where OPT_USER=" + zin::SqlQuote(FUserName) +
                        " and OPT_SUITE=" + zin::SqlQuote(FParent->Suite()) +
                        " and OPT_APP=" + zin::SqlQuote(FParent->AppCode()) +
                        " and opt_value <> ''" + " order by OPT_SECTION, OPT_IDENT");
  FillSections(rows);
}

void TZinMetadataUserINIFile::UpdateFile() {
  ServiceConnection connection(*FParent);
  TStorage& store = KmdStorage();
  const std::string suite = FParent->Suite();
  const std::string code = FParent->AppCode();
  TUserOptions* rows = TUserOptions_ByCreateSQL(
      store, " from USER_OPTIONS  where OPT_USER=" + zin::SqlQuote(FUserName) +
                 " and OPT_SUITE=" + zin::SqlQuote(suite) + " and OPT_APP=" + zin::SqlQuote(code) +
                 " order by OPT_SECTION, OPT_IDENT");
  // The queried rows serve to find what must go; the deletions, additions and new values are made
  // in this cache.
  TUserOptions* working = UserOptionsCache(store);
  for (int i = rows->Count() - 1; i >= 0; --i) {
    const TCustomUserOption* row = rows->Items(i);
    if (RowErased(row->GetOptSection(), row->GetOptIdent())) working->DeletePK(row);
  }
  ForEachLine([&](const std::string& section, const std::string& ident, const std::string& value) {
    if (value.empty()) return;  // an emptied key ends as a deleted row
    TCustomUserOption* row = working->FindItemPK(suite, code, FUserName, section, ident);
    if (row == nullptr) {
      row = working->Add();
      row->SetOptSuite(suite);
      row->SetOptApp(code);
      row->SetOptUser(FUserName);
      row->SetOptSection(section);
      row->SetOptIdent(ident);
    }
    row->SetOptValue(value);
  });
  store.ApplyUserAndAppOptions();
  ForgetErased();
}

// ---- proxy

TZinUserMetadataProxy::TZinUserMetadataProxy(TZinININotifyEvent event)
    : FINIChangeEvent(std::move(event)) {
  // The call also constructs the service before this constructor ends, so a proxy with static
  // lifetime is destroyed before the service it must unregister from.
  UserINIOptionsService().RegisterEventHandler(this);
}

TZinUserMetadataProxy::~TZinUserMetadataProxy() {
  // The service holds plain pointers, so a proxy left in its list would be called after its
  // destruction.
  UserINIOptionsService().UnregisterEventHandler(this);
}

void TZinUserMetadataProxy::Notify() {
  if (FINIChangeEvent) FINIChangeEvent(this, INI());
}

zin::TCustomIniFile& TZinUserMetadataProxy::INI() const { return UserINIOptionsService().INI(); }

// ---- service

TZinINIOptionsService::~TZinINIOptionsService() = default;

zin::TCustomIniFile& TZinINIOptionsService::INI() {
  if (!FMetaINIFile) {
    switch (FKind) {
      case TMetadataINIKind::kApplication:
        FMetaINIFile = zin::TZINMemIniFile::Create<TZinMetadataAppINIFile>(*this);
        break;
      case TMetadataINIKind::kSuite:
        FMetaINIFile = zin::TZINMemIniFile::Create<TZinMetadataSuiteINIFile>(*this);
        break;
      case TMetadataINIKind::kUser:
        FMetaINIFile = zin::TZINMemIniFile::Create<TZinMetadataUserINIFile>(*this);
        break;
    }
  }
  return *FMetaINIFile;
}

void TZinINIOptionsService::SetUserName(const std::string& value) {
  // For the other kinds the cast gives null and the name is ignored, though INI() has still made
  // the file.
  if (auto* user_file = dynamic_cast<TZinMetadataUserINIFile*>(&INI()))
    user_file->SetUserName(value);
}

// References returned by INI() earlier are invalid from here on. The user name is kept in the
// dropped file, so a user service needs SetUserName again.
void TZinINIOptionsService::ReloadData() { FMetaINIFile.reset(); }

void TZinINIOptionsService::RegisterEventHandler(TZinUserMetadataProxy* observer) {
  FObservers.push_back(observer);
}

void TZinINIOptionsService::UnregisterEventHandler(TZinUserMetadataProxy* observer) {
  auto found = std::find(FObservers.begin(), FObservers.end(), observer);
  if (found != FObservers.end()) FObservers.erase(found);
}

void TZinINIOptionsService::NotifyObservers() {
  // Iterating over a copy lets a callback register or unregister proxies without disturbing the
  // loop; one registered meanwhile is first called in the next round.
  const std::vector<TZinUserMetadataProxy*> observers = FObservers;
  for (auto it = observers.rbegin(); it != observers.rend(); ++it) (*it)->Notify();
}

TZinINIOptionsService& AppINIOptionsService() {
  // The initialiser runs once, at the first call, and also hands the service to the framework,
  // which therefore does not know it before that call. The suite service is not handed over.
  static const std::shared_ptr<TZinINIOptionsService> service = [] {
    auto made = std::make_shared<TZinINIOptionsService>(TMetadataINIKind::kApplication);
    zin::SetAppINIOptionsService(made);
    return made;
  }();
  return *service;
}

TZinINIOptionsService& SuiteINIOptionsService() {
  static TZinINIOptionsService service(TMetadataINIKind::kSuite);
  return service;
}

TZinINIOptionsService& UserINIOptionsService() {
  static const std::shared_ptr<TZinINIOptionsService> service = [] {
    auto made = std::make_shared<TZinINIOptionsService>(TMetadataINIKind::kUser);
    zin::SetUserINIOptionsService(made);
    return made;
  }();
  return *service;
}

}  // namespace meta
