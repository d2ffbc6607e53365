/*
 * Sends grave and occupant records to the hosted service and turns each reply into a normal
 * return, a skipped record or an exception. A single-record call opens a step log, looks up the
 * cemetery setup and customer id, fills a TOstrellasRecord, sends it and checks the reply. SyncAll
 * counts the rows first, then feeds them one by one through SendWithRetries, which collects
 * refusals and reconnects after transport errors. The step log, poller, reconnect delay and
 * replaced arguments are process-wide state, while progress, cancelling and the connection belong
 * to the TQvOstrellasUtils object. An occupant's page number is requested only after its record
 * was accepted, unless only missing pages are wanted.
 */
#include "cem/ostrellas/QvOstrellasUtils.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/ostrellas/OstrellasGrave.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Ends a record that cannot be sent; never leaves SyncGrave or SyncOccupant.
class ESkip : public rtl::EAbort {
 public:
  using rtl::EAbort::EAbort;
  const char* ClassName() const noexcept override { return "ESkip"; }
};

constexpr const char* kSkipNoIds =
    "cemetery doesn't have a OstrellaId or preferences doesn't have a customer id setup - skipping "
    "sync";
// Selects graves without an occupant (OccIdNbr = 0) and leaves out the row whose levels 2 to 5 are
// all zeros. One non-zero level among the four is enough for a grave to be sent. SyncAll counts
// and enumerates with this same text, so the progress total matches the rows visited.
constexpr const char* kGraveFilter =
    "Code = %s and OccIdNbr = 0  and not( (level2='0000000000000') and (level3='0000000000000') "
    "and "
    "(level4='0000000000000') and (level5='0000000000000') )";
constexpr const char* kOccupantFilter = "occCemCode = %s and OccIdNbr <> 0";
// Must keep the same condition as kOccupantFilter: this text feeds the count, the other feeds the
// enumeration, and Percent relies on the two agreeing.
constexpr const char* kOccupantCountSource = "from cemocc where occCemCode = %s and OccIdNbr <> 0";
// An anti-join: the left join leaves l.occcemcode null where an occupant has no row in
// qv_occupant_links, and only those occupants are kept. The text ends in "and ", so the caller
// must append one more condition before it is valid SQL.
constexpr const char* kMissingPagesSource =
    "from cemocc left join qv_occupant_links l  on l.occcemcode = cemocc.occcemcode  and "
    "l.occidnbr = "
    "cemocc.occidnbr  and l.occlevel = cemocc.occlevel where  l.occcemcode is null and "
    "cemocc.occCemCode = %s "
    "and ";
constexpr const char* kGraveOrder = "level1, level2, level3, level4, level5";
constexpr const char* kOccupantOrder = "occLname_Upper, occFname_Upper";

IUpdateQueuePoller* g_poller = nullptr;
// Read by HandleSoapError at each reconnect, so a change takes effect even during a running
// SyncAll.
int g_reconnect_delay_ms = 500;
// No value means the real command line is read; an empty list is a replacement too, and means that
// no switch is set.
std::optional<std::vector<std::string>> g_arguments;

// The step log of the record in hand; absent between records.
std::optional<std::vector<std::string>> g_step_log;

// Lines logged while no record is in hand are dropped, so helpers may call this without checking
// whether a RecordScope exists.
void Log(const std::string& line) {
  if (g_step_log) g_step_log->push_back(line);
}

// The customer id is a credential: traces and logs show it masked.
std::string Masked(const std::string& customer_id) {
  // The mask has a fixed length, so it does not reveal how long the id is. An empty id stays
  // empty, which lets a log reader tell "not set" from "hidden".
  return customer_id.empty() ? std::string() : "********";
}

// Replaces every occurrence of the id: with the id "12", "a12b12" becomes "a********b********".
// The early return for an empty id is needed because an empty search text is found at every
// position.
std::string MaskedText(std::string text, const std::string& customer_id) {
  if (customer_id.empty()) return text;
  const std::string mask = Masked(customer_id);
  // The search goes on after the mask, which may itself hold the id ("*").
  for (size_t at = text.find(customer_id); at != std::string::npos;
       at = text.find(customer_id, at + mask.size()))
    text.replace(at, customer_id.size(), mask);
  return text;
}

// One template argument: the cemetery code as an SQL literal.
std::string Fill(const std::string& format, const std::string& cem_code) {
  // Only the first "%s" is replaced, and a format without one makes replace throw
  // std::out_of_range. SqlQuote supplies the quotes, so the format must not put its own around the
  // placeholder.
  std::string text = format;
  text.replace(text.find("%s"), 2, zin::SqlQuote(cem_code));
  return text;
}

// The lifetime of one record: a fresh step log at the start; at the end
// (however it ends) the log goes to the debug trace when asked for, and is
// dropped.
class RecordScope {
 public:
  // Starting a scope discards whatever log is present, so records must not be nested: an inner
  // scope would also end the outer one's log.
  RecordScope() { g_step_log.emplace(); }
  ~RecordScope() {
    if (TQvOstrellasUtils::TestingDebugMessages() && g_step_log) {
      std::string text;
      for (const auto& line : *g_step_log) text += line + "\r\n";
      // Masking runs over the joined text, so an id that came in through a service reply or an
      // error message is covered as well as one logged here.
      zin::DebugTrace(MaskedText(text, TQvOstrellasUtils::CustomerId()), 2);
    }
    g_step_log.reset();
  }
  RecordScope(const RecordScope&) = delete;
  RecordScope& operator=(const RecordScope&) = delete;
};

// Logs the reason before throwing, because the handlers for ESkip in SyncGrave and SyncOccupant do
// nothing with the exception. Call it only inside their try blocks.
[[noreturn]] void Skip(const std::string& line) {
  Log(line);
  throw ESkip(line);
}

// Both ids are needed: the cemetery's goes out as Cemetery and the customer's as valid.
// NullInteger is the unset mark for the first, and CustomerId already turns its own unset mark
// into an empty string.
bool NoServiceIds(const TCEMSetup& setup, const std::string& customer_id) {
  return setup.GetOstrellaid() == NullInteger || customer_id.empty();
}

using LabelledList = std::initializer_list<std::pair<std::string, std::string>>;

// The grave's part of a record, shared by graves and occupants: the
// cemetery's service id, the location levels and their captions, the
// coordinates, the service status and the first geo id.
void FillGraveFields(TOstrellasRecord& r, const TCustomCemplot& grave, const TCEMSetup& setup) {
  r.Cemetery = std::to_string(setup.GetOstrellaid());
  r.Lvl1 = TOstrellasGrave::LevelStr(grave, 1);
  r.Lvl2 = TOstrellasGrave::LevelStr(grave, 2);
  r.Lvl3 = TOstrellasGrave::LevelStr(grave, 3);
  r.lvl4 = TOstrellasGrave::LevelStr(grave, 4);
  r.lvl5 = TOstrellasGrave::LevelStr(grave, 5);
  r.Lvl1_desc = "Cemetery";
  r.Lvl2_desc = setup.GetLevel2name();
  r.Lvl3_desc = setup.GetLevel3name();
  r.lvl4_desc = setup.GetLevel4name();
  r.lvl5_desc = setup.GetLevel5name();
  r.Lat = TOstrellasGrave::LatitudeStr(grave);
  r.Lng = TOstrellasGrave::LongitudeStr(grave);
  r.Status = TOstrellasGrave::OstrelStatusCode(grave);
  // Only the first entry of the comma-separated list is sent: "12,15" gives 12. Text that is not a
  // number, including an empty list, gives 0.
  r.GeoId = rtl::StrToIntDef(rtl::Trim(zin::StrLeftOf(TOstrellasGrave::GeoIDs(grave), ",")), 0);
}

void LogLevels(const TOstrellasRecord& r, bool with_captions) {
  for (const auto& [label, value] : LabelledList{{"lvl1:", r.Lvl1},
                                                 {"lvl2:", r.Lvl2},
                                                 {"lvl3:", r.Lvl3},
                                                 {"lvl4:", r.lvl4},
                                                 {"lvl5:", r.lvl5}})
    Log(label + value);
  if (with_captions)
    for (const auto& [label, value] : LabelledList{{"lvl1_desc:", r.Lvl1_desc},
                                                   {"lvl2_desc:", r.Lvl2_desc},
                                                   {"lvl3_desc:", r.Lvl3_desc},
                                                   {"lvl4_desc:", r.lvl4_desc},
                                                   {"lvl5_desc:", r.lvl5_desc}})
      Log(label + value);
  Log("Status_Code:" + std::to_string(r.Status));
  Log("Gis_Geo_Id:" + std::to_string(r.GeoId));
}

void LogCoordinates(const TOstrellasRecord& r) {
  Log("Latitude:" + r.Lat);
  Log("Longitude:" + r.Lng);
}

// Marks an estimated date with a trailing star: "1/2/1900" is sent as "1/2/1900 *".
std::string Estimated(std::string text, bool estimated) { return estimated ? text + " *" : text; }

std::vector<std::string> ProcessArguments() {
  // A replacement list wins over the real arguments. Otherwise the kernel's NUL-separated command
  // line is read afresh at each call; if it cannot be opened the list is empty and all switches
  // count as off.
  if (g_arguments) return *g_arguments;
  std::vector<std::string> arguments;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  while (std::getline(in, argument, '\0')) arguments.push_back(argument);
  return arguments;
}

bool HasSwitch(const std::string& name) {
  const auto arguments = ProcessArguments();
  // Only the argument is upper-cased, so name must be given in upper case. "-ostrel_debug" on the
  // command line therefore matches "-OSTREL_DEBUG", but "-OSTREL_DEBUG=1" does not, since the
  // whole argument is compared.
  return std::any_of(arguments.begin(), arguments.end(),
                     [&](const std::string& argument) { return rtl::UpperCase(argument) == name; });
}

TStorage& Store() {
  TStorage* store = CemStorage();
  if (store == nullptr) throw rtl::Exception("TQvOstrellasUtils: there is no cemetery data store");
  return *store;
}

}  // namespace

// --- Memorial page address writers -------------------------------------------

void TUpdateOccupantMemorlaPageUrlDao::Execute(TCEMoc& Occupant, const std::string& URL) {
  Occupant.SetOstrelurl(URL);
}

void TUpdateOccupantMemorlaPageUrlQuery::Execute(TCEMoc& Occupant, const std::string& URL) {
  TStorage& store = Store();
  // The query is declared after the transaction it runs on, so it is destroyed first. The update
  // goes by the three key fields and leaves the Occupant object itself unchanged.
  auto trn = store.GetNewTransaction();
  auto qryUpdate = store.GetNewQuery(trn.get());
  // Parameter checking must be on before the SQL text is set, because the parameters are parsed
  // from the text at that moment; ParamByName depends on it.
  qryUpdate->SetParamCheck(true);
  qryUpdate->SetSQLText(
      "Update CemOcc set OstrelURL = :OstrelURL where occcemcode = :occcemcode and occidnbr = "
      ":occidnbr and "
      "occlevel = :occlevel");
  try {
    trn->StartTransaction();
    qryUpdate->ParamByName("OstrelURL").SetAsString(URL);
    qryUpdate->ParamByName("occcemcode").SetAsString(Occupant.GetOcccemcode());
    qryUpdate->ParamByName("occidnbr").SetAsInteger(Occupant.GetOccidnbr());
    qryUpdate->ParamByName("occlevel").SetAsInteger(Occupant.GetOcclevel());
    qryUpdate->ExecSQL();
    trn->Commit();
  } catch (...) {
    // StartTransaction itself may be what failed, and then there is nothing to roll back. The
    // error is passed on, so SyncOccupant's caller sees it.
    if (trn->InTransaction()) trn->Rollback();
    throw;
  }
}

// --- Switches, settings and helpers -------------------------------------------

TQvOstrellasUtils::TQvOstrellasUtils(bool CommitOccupantsOnChange) {
  // Chooses for the object's lifetime how SyncOccupant stores a page address: at once in a
  // transaction of its own, or in the row, to be written with the store's next apply.
  if (CommitOccupantsOnChange)
    FUpdateContactURL = std::make_unique<TUpdateOccupantMemorlaPageUrlQuery>();
  else
    FUpdateContactURL = std::make_unique<TUpdateOccupantMemorlaPageUrlDao>();
}

TQvOstrellasUtils::~TQvOstrellasUtils() = default;

bool TQvOstrellasUtils::TestingDebugMessages() { return HasSwitch("-OSTREL_DEBUG"); }
bool TQvOstrellasUtils::TestingOnly20Records() { return HasSwitch("-OSTREL_SEND_ONLY_20"); }

std::optional<std::vector<std::string>> TQvOstrellasUtils::SetArgumentsForTesting(
    std::optional<std::vector<std::string>> arguments) {
  return std::exchange(g_arguments, std::move(arguments));
}

IUpdateQueuePoller* TQvOstrellasUtils::SetUpdateQueuePoller(IUpdateQueuePoller* poller) {
  // Only the pointer is swapped, never deleted, so the caller keeps ownership of both pollers. A
  // SyncAll already under way goes on using the poller it started with.
  return std::exchange(g_poller, poller);
}

int TQvOstrellasUtils::SetReconnectDelayMs(int delay_ms) {
  return std::exchange(g_reconnect_delay_ms, delay_ms);
}

std::string TQvOstrellasUtils::CustomerId() {
  TStorage& store = Store();
  TCustomQvOption* options = nullptr;
  // The row already in the store's cache is preferred, so a customer id edited but not yet applied
  // is the one used. The lookup by key happens only when the cache is missing or empty.
  if (TQvOptions* cache = QvOptionsCache(store); cache != nullptr && cache->Count() > 0)
    options = cache->GetItem(0);
  else
    options = TCustomQvOption_ByPK(store);
  if (options == nullptr) return {};
  const std::string id = options->GetOstrellaCustomerId();
  return id == NullString ? std::string() : id;
}

std::string TQvOstrellasUtils::MemorialPageURL(int id) {
  const TOstrellasSettings settings = OstrellasSettings();
  // A configured web host is used exactly as it stands, so it must be a bare host name. Only the
  // service host used in its place has its scheme and trailing slashes removed, because the
  // address below adds its own.
  std::string host = settings.WebHost;
  if (host.empty()) {
    // Without a web host of their own, the pages live on the service's host.
    host = settings.ServiceHost;
    if (const size_t scheme = host.find("://"); scheme != std::string::npos)
      host.erase(0, scheme + 3);
    while (!host.empty() && host.back() == '/') host.pop_back();
  }
  return "http://" + host + "/Memorials/default.asp?Id=" + std::to_string(id);
}

WebServiceSoapPtr TQvOstrellasUtils::ConnectToWebService() {
  try {
    return GetWebServiceSoap();
  } catch (const std::exception& e) {
    // Gives callers one exception type for a failed connection. SyncGrave, SyncOccupant and the
    // start of SyncAll call GetWebServiceSoap directly, so there the original exception comes
    // through.
    throw EQvOstrellasException("Unable to connect to Ostrellas service.", e.what());
  }
}

// --- Replies --------------------------------------------------------------------

namespace {

void CheckSyncResult(const std::string& reply, const TCEMSetup* setup,
                     const std::string& record_name, const char* id_name) {
  Log("Result Code: " + reply);
  // The comparison ignores case, so "Processed" is accepted. Any word not listed, an empty reply
  // included, is treated as a failure and shown in upper case in the message.
  const std::string word = rtl::UpperCase(reply);
  if (word == "PROCESSED") return;
  if (word == "INPUT ERROR")
    throw EQvOstrellasException("Ostrellas has rejected the record for " + record_name +
                                " due to invalid input.");
  if (word != "VALIDATION ERROR")
    throw EQvOstrellasException("Unknown error returned from Ostrellas: " + word);
  // Setup may be null here; the message then shows empty brackets in place of the id.
  const std::string ostrella_id =
      setup != nullptr ? std::to_string(setup->GetOstrellaid()) : std::string();
  // The message reaches the sync summary and the save error the user sees:
  // the id is shown masked there, as in the step log.
  throw EQvOstrellasException(
      "The combination of the Ostrella id (" + ostrella_id + ") from manage cemeteries and the " +
      id_name + " (" + Masked(TQvOstrellasUtils::CustomerId()) +
      ") from preferences was rejected by the Ostrellas website. Please check these "
      "settings and then try again.");
}

// Runs `check`; a refusal is added to the step log (masked) and passed on.
template <class Check>
void Checked(Check check) {
  // The message has to be logged here, while the RecordScope is still alive: by the time a caller
  // catches the exception, unwinding has already traced and dropped the step log.
  try {
    check();
  } catch (const EQvOstrellasException& e) {
    Log(MaskedText(e.Message(), TQvOstrellasUtils::CustomerId()));
    throw;
  }
}

}  // namespace

void TQvOstrellasUtils::CheckOccupantSyncResult(const std::string& Reply, const TCEMSetup* Setup,
                                                const TCEMoc& Occupant) {
  CheckSyncResult(Reply, Setup, Occupant.GetOccMailingName(), "validation id");
}

void TQvOstrellasUtils::CheckGraveSyncResult(const std::string& Reply, const TCEMSetup* Setup,
                                             const TCustomCemplot& Grave) {
  CheckSyncResult(Reply, Setup, TOstrellasGrave::Location(Grave), "customer id");
}

// --- One record ---------------------------------------------------------------------

void TQvOstrellasUtils::SyncGrave(const TCustomCemplot& AGrave, WebServiceSoapPtr AWebService) {
  const TCEMSetup* setup = TCEMSetup::FindByPK(AGrave.GetCode());
  RecordScope record;
  try {
    // The lookup ran before the scope, but its result is tested inside the try block so that the
    // reason reaches the step log and ESkip is caught.
    if (setup == nullptr)
      Skip("cemetery not found for cem code " + AGrave.GetCode() + " - skipping sync");
    const std::string customer_id = CustomerId();
    if (NoServiceIds(*setup, customer_id)) Skip(kSkipNoIds);
    Log("Adding or updating grave");
    // SyncAll passes its shared connection. A null pointer makes this call open one for itself,
    // and only after the ids were checked, so a skipped grave causes no connection.
    if (!AWebService) {
      Log("connecting to web service");
      AWebService = GetWebServiceSoap();
    }
    TOstrellasRecord r;
    FillGraveFields(r, AGrave, *setup);
    LogLevels(r, false);
    LogCoordinates(r);
    // This field carries the real customer id, unmasked, because the service needs it. LogLevels
    // and LogCoordinates leave it out of the log.
    r.valid = customer_id;
    r.vet = "0";
    const std::string reply = AWebService->InsertRecordStatus_mil(r);
    Checked([&] { CheckGraveSyncResult(reply, setup, AGrave); });
  } catch (const ESkip&) {
    // The record is passed over; the step log says why.
  }
}

void TQvOstrellasUtils::SyncOccupant(TCustomCemocc* AOccupant, WebServiceSoapPtr AWebService) {
  // A null pointer and a row of another class both give null here. The two lookups below allow for
  // that, so the case is reported by the first Skip instead of failing on a null occupant.
  TCEMoc* occupant = dynamic_cast<TCEMoc*>(AOccupant);
  const TCEMSetup* setup =
      occupant != nullptr ? TCEMSetup::FindByPK(occupant->GetOcccemcode()) : nullptr;
  const TCustomCemplot* grave =
      occupant != nullptr
          ? TOstrellasGrave::FindByOccupant(occupant->GetOcccemcode(), occupant->GetOccidnbr())
          : nullptr;
  RecordScope record;
  try {
    if (occupant == nullptr)
      Skip("occupant not found, or occupant object not passed as TCemoC class - skipping sync");
    const std::string name = occupant->GetOccMailingName();
    if (setup == nullptr)
      Skip("cemetery not found for occupant " + name + ", cem code " + occupant->GetOcccemcode() +
           " - skipping sync");
    if (grave == nullptr)
      Skip("grave not found for occupant " + name + ", cem code " + occupant->GetOcccemcode() +
           ", Occupant ID " + std::to_string(occupant->GetOccidnbr()) + " - skipping sync");
    const std::string customer_id = CustomerId();
    if (NoServiceIds(*setup, customer_id)) Skip(kSkipNoIds);
    // Only an occupant the service knows can have a memorial page.
    if (FGetMissingMemorialPagesOnly && occupant->GetOccupantId() <= 0)
      Skip("occupant " + name + " has no OccupantId - skipping memorial page");
    Log("Adding or updating occupant");
    if (!AWebService) {
      Log("connecting to web service");
      AWebService = GetWebServiceSoap();
    }
    Log("Occupant Name: " + name + ", Location:" + TOstrellasGrave::Location(*grave) +
        ", OstrellaId: " + std::to_string(setup->GetOstrellaid()) + ", CustomerId: " +
        Masked(customer_id) + ", OccupantId: " + std::to_string(occupant->GetOccupantId()) +
        ", Latitude: " + TOstrellasGrave::LatitudeStr(*grave) +
        ", Longitude: " + TOstrellasGrave::LongitudeStr(*grave));
    const std::string cemetery = std::to_string(setup->GetOstrellaid());
    // In the missing-pages mode nothing is sent and no number is assigned; the call goes straight
    // to asking for the page number of an occupant that already has an OccupantId.
    if (!FGetMissingMemorialPagesOnly) {
      if (occupant->GetOccupantId() <= 0) {
        // The number is set on the row before the request goes out. If the request fails in
        // transport and SendWithRetries repeats it with the same row, the number is already above
        // 0 and is used again, so the service does not receive the occupant under two numbers.
        occupant->SetOccupantId(Store().GenID("CEMOCC_OCCUPANTIDS", 1));
        Log("Assigned OccupantId: " + std::to_string(occupant->GetOccupantId()));
      }
      TOstrellasRecord r;
      FillGraveFields(r, *grave, *setup);
      r.DeadId = std::to_string(occupant->GetOccupantId());
      r.Prefix = zin::StrLeft(occupant->GetOcctitle(), 10);
      const std::string first = occupant->GetOccfname();
      // The first-name field may hold a middle name after a comma: "John, Paul" gives Fname "John"
      // and Mname "Paul". Only the first comma splits, so "John, Paul, Lee" gives Mname "Paul,
      // Lee". Without a comma the whole text is the first name.
      const size_t comma = first.find(',');
      const std::string first_name =
          comma == std::string::npos ? first : rtl::Trim(first.substr(0, comma));
      r.Fname = zin::StrLeft(first_name, 50);
      r.Mname = comma == std::string::npos ? std::string()
                                           : zin::StrLeft(rtl::Trim(first.substr(comma + 1)), 50);
      r.Lname = zin::StrLeft(occupant->GetOcclname(), 50);
      // Uses the Status that FillGraveFields set, so it must come after that call. The test takes
      // the first name after splitting, so ", Paul" with no last name also goes out as "Unknown".
      if (r.Status == 1 && first_name.empty() && occupant->GetOcclname().empty())
        r.Lname = "Unknown";
      r.Suffix = zin::StrLeft(occupant->GetSuffix(), 10);
      r.DOB = Estimated(zin::DateToTextBlank(occupant->GetOccdob()), occupant->GetDateofBirthEst());
      r.DOD = Estimated(zin::DateToTextBlank(occupant->GetOccdod()), occupant->GetDateofDeathEst());
      r.Age = zin::StrLeft(occupant->GetAgeStr(), 16);
      r.DateOfBurial = Estimated(occupant->GetDateofBurial(), occupant->GetDateofBurialEst());
      r.valid = customer_id;
      // Era and branch are looked up for veterans only, so codes left on a non-veteran are not
      // sent. A veteran whose code is not found gets "n/a" as well.
      const bool veteran = occupant->GetIsVeteran();
      const TCEMServiceEra* era =
          veteran ? TCEMServiceEra::FindByCode(occupant->GetOccera()) : nullptr;
      const TCEMSBrh* branch =
          veteran ? TCEMSBrh::FindByCode(occupant->GetServicebranchcode()) : nullptr;
      r.War = era != nullptr ? zin::StrLeft(era->GetDescription(), 100) : "n/a";
      r.branch =
          branch != nullptr ? zin::StrLeft(branch->GetServicebranchdescription(), 100) : "n/a";
      r.vet = veteran ? "1" : "0";
      LogLevels(r, true);
      Log("Service Era :" + r.War);
      Log("Service Branch:" + r.branch);
      Log("IsVeteran:" + r.vet);
      LogCoordinates(r);
      const std::string reply = AWebService->InsertRecordStatus_mil(r);
      // Throws unless the reply is "PROCESSED", so after a refusal the page number is not
      // requested and the stored address stays as it was.
      Checked([&] { CheckOccupantSyncResult(reply, setup, *occupant); });
    }
    const std::string occupant_id = std::to_string(occupant->GetOccupantId());
    Log("getId(" + cemetery + ", " + occupant_id + ")");
    // Asks with the same pair that identified the record when it was sent, as Cemetery and DeadId,
    // so the two must be built from the same values.
    const int id = AWebService->GetId(cemetery, occupant_id);
    Log("Id = " + std::to_string(id));
    // A number of 0 or less names no page: no address is better than a broken one.
    if (id > 0) FUpdateContactURL->Execute(*occupant, MemorialPageURL(id));
  } catch (const ESkip&) {
    // The record is passed over; the step log says why.
  }
}

void TQvOstrellasUtils::Delete(TCustomCemocc* AOccupant, WebServiceSoapPtr AWebService) {
  RecordScope record;
  Log("Deleting occupant");
  TCEMoc* occupant = dynamic_cast<TCEMoc*>(AOccupant);
  const TCEMSetup* setup =
      occupant != nullptr ? TCEMSetup::FindByPK(occupant->GetOcccemcode()) : nullptr;
  // Covers both a missing occupant and a missing cemetery, as setup is null in either case. Plain
  // returns suffice here instead of Skip, because the scope still writes the log on the way out.
  if (setup == nullptr) return;
  const std::string customer_id = CustomerId();
  // An organisation without the service must be able to delete occupants.
  if (NoServiceIds(*setup, customer_id)) {
    Log(kSkipNoIds);
    return;
  }
  if (!AWebService) {
    Log("connecting to web service");
    // Unlike the two sync methods, this reports a failed connection as EQvOstrellasException.
    AWebService = ConnectToWebService();
  }
  Log("Occupant Name: " + occupant->GetOccMailingName() + ", Location:" + occupant->GetLocation() +
      ", OstrellaId: " + std::to_string(setup->GetOstrellaid()) + ", CustomerId: " +
      Masked(customer_id) + ", OccupantId: " + std::to_string(occupant->GetOccupantId()));
  // A deletion needs only the two identifying numbers, the customer id and the Delete flag, so no
  // grave is looked up and the names and levels stay at their defaults.
  TOstrellasRecord r;
  r.Cemetery = std::to_string(setup->GetOstrellaid());
  r.DeadId = std::to_string(occupant->GetOccupantId());
  r.Delete = "1";
  r.valid = customer_id;
  const std::string reply = AWebService->InsertRecordStatus(r);
  Checked([&] { CheckOccupantSyncResult(reply, setup, *occupant); });
}

// --- A whole cemetery ---------------------------------------------------------------

void TQvOstrellasUtils::DoSyncStatus(const std::string& Occupant, const std::string& Grave,
                                     double PctDone) {
  if (FOnSyncStatus) FOnSyncStatus(PctDone, Occupant, Grave);
}

// FRecNo is raised before a record is sent, so the figure includes the record in hand: the first
// of 4 reports 25, not 0. An empty total counts as finished, which also avoids dividing by zero.
double TQvOstrellasUtils::Percent() const {
  // A record that appeared after the counts were taken must not go past 100.
  if (FTotalToProcess <= 0) return 100.0;
  return std::clamp(static_cast<double>(FRecNo) / FTotalToProcess * 100.0, 0.0, 100.0);
}

void TQvOstrellasUtils::SyncAll(const TCEMSetup& Cemetery, bool SendOccupants, bool SendGraves,
                                bool GetMissingMemorialPagesOnly) {
  FGetMissingMemorialPagesOnly = GetMissingMemorialPagesOnly;
  // The pointer is copied so that the poller suspended here is the one resumed at the end, even if
  // SetUpdateQueuePoller is called during the run.
  IUpdateQueuePoller* poller = g_poller;
  if (poller != nullptr) poller->SuspendUpdates();
  struct RunEnd {
    TQvOstrellasUtils& self;
    IUpdateQueuePoller* poller;
    ~RunEnd() {
      // Runs on every way out, exceptions included. Without it a failed run would leave the poller
      // suspended, and the missing-pages mode would carry over into later SyncOccupant calls on
      // this object.
      self.FWebService.reset();
      self.FProcessing = false;
      self.FGetMissingMemorialPagesOnly = false;
      if (poller != nullptr) poller->ResumeUpdates();
    }
  } run_end{*this, poller};

  // Cleared at the start, so a cancel requested before SyncAll has no effect; only one made during
  // the run counts.
  FCancelProcessing = false;
  FSoapErrorCount = 0;
  FWebService = GetWebServiceSoap();
  FProcessing = true;
  FWebService->CheckValid(std::to_string(Cemetery.GetOstrellaid()), CustomerId());
  std::vector<std::string> errors;
  CountRecordsToSend(Cemetery.GetCode(), SendOccupants, SendGraves);
  if (SendGraves) SyncGraves(Cemetery, errors);
  // A cancel during the graves also leaves out the occupants. The final 100 is still reported, and
  // refusals collected up to then are still raised.
  if (!FCancelProcessing && SendOccupants) SyncOccupants(Cemetery, errors);
  DoSyncStatus("", "", 100);
  if (!errors.empty()) {
    std::string detail;
    for (const auto& line : errors) detail += (detail.empty() ? "" : "\r\n") + line;
    // Refusals do not stop the run, so they are raised only now, after the final progress report:
    // the message gives their number and the detail holds one line for each.
    throw zin::EZinDetailedException(
        std::to_string(errors.size()) + " error(s) occurred while sending data to Ostrellas.",
        detail);
  }
}

void TQvOstrellasUtils::CountRecordsToSend(const std::string& CemCode, bool SendOccupants,
                                           bool SendGraves) {
  FRecNo = 0;
  FTotalToProcess = 0;
  TStorage& store = Store();
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  const auto count = [&](const std::string& sql) {
    // Each count starts its own transaction, because closing the query of the previous count may
    // have ended the one before.
    transaction->StartTransaction();
    query->SetSQLText(sql);
    query->Open();
    const int value = query->Eof() ? 0 : query->Fields(0).AsInteger();
    query->Close();
    // Closing the last query may already have ended the transaction.
    if (transaction->InTransaction()) transaction->Commit();
    return value;
  };
  if (SendGraves)
    FTotalToProcess = count("select count(*) from cemplot where " + Fill(kGraveFilter, CemCode));
  if (SendOccupants) {
    const std::string source =
        FGetMissingMemorialPagesOnly
            ? Fill(std::string(kMissingPagesSource) + "cemocc.OccIdNbr <> 0", CemCode)
            : Fill(kOccupantCountSource, CemCode);
    FTotalToProcess += count("select count(*) " + source);
  }
  if (transaction->InTransaction()) transaction->Commit();
  // Replaces the counted total, whatever it was, so with fewer than 20 records the progress stays
  // below 100 until SyncAll's closing report.
  if (TestingOnly20Records()) FTotalToProcess = 20;
}

void TQvOstrellasUtils::SendWithRetries(const std::function<void()>& send,
                                        const std::string& occupant_text,
                                        const std::string& grave_text,
                                        std::vector<std::string>& Errors) {
  for (;;) {
    zin::DebugTraceFmt(0, "Sending record {} of {}.", FRecNo, FTotalToProcess);
    DoSyncStatus(occupant_text, grave_text, Percent());
    // Tested after the progress report, so a handler that calls CancelProcessing stops the very
    // record it was told about. On a retry the report and this test are repeated.
    if (FCancelProcessing) return;
    try {
      // Must read FWebService at the moment it is called, not hold a copy: HandleSoapError
      // replaces the connection between attempts. The lambdas in SyncGraves and SyncOccupants do
      // so by capturing by reference.
      send();
      return;
    } catch (const EQvOstrellasException& e) {
      Errors.push_back(MaskedText(e.Message(), CustomerId()));
      return;
    } catch (const ESOAPHTTPException& e) {
      // Rethrows the transport error when the limit is reached, which ends SyncAll. An exception
      // raised by the reconnect itself also leaves this loop, since a handler is not covered by
      // its sibling handlers.
      if (!HandleSoapError(e)) throw;
    }
  }
}

void TQvOstrellasUtils::SyncGraves(const TCEMSetup& Cemetery, std::vector<std::string>& Errors) {
  auto graves = TCemplotEnumerator_ByCreateFirstPage(
      Store(), kAllRows, Fill(kGraveFilter, Cemetery.GetCode()), kGraveOrder);
  // Read once for the whole pass, since each check goes through the process arguments again.
  const bool only20 = TestingOnly20Records();
  while (graves->MoveNext()) {
    auto* grave = static_cast<TCustomCemplot*>(graves->GetCurrent());
    ++FRecNo;
    // The limit of 20 covers graves and occupants together, because FRecNo runs on from one pass
    // to the next. With 5 graves, 15 occupants follow; with 20 or more graves, no occupant is
    // sent.
    if (FCancelProcessing || (only20 && FRecNo > 20)) break;
    SendWithRetries([&] { SyncGrave(*grave, FWebService); }, "Sending Graves w/o Occupants...",
                    TOstrellasGrave::Location(*grave), Errors);
  }
}

void TQvOstrellasUtils::SyncOccupants(const TCEMSetup& Cemetery, std::vector<std::string>& Errors) {
  const bool only20 = TestingOnly20Records();
  std::unique_ptr<TableEnumerator> occupants;
  if (FGetMissingMemorialPagesOnly)
    occupants = TCemoccEnumerator_ByCreateFirstPageSQL(
        Store(),
        Fill(std::string(kMissingPagesSource) + "cemocc.occidnbr <> 0 ", Cemetery.GetCode()),
        kAllRows, kOccupantOrder);
  else
    occupants = TCemoccEnumerator_ByCreateFirstPage(
        Store(), only20 ? 20 : kAllRows, Fill(kOccupantFilter, Cemetery.GetCode()), kOccupantOrder);
  while (occupants->MoveNext()) {
    auto* row = static_cast<TCustomCemocc*>(occupants->GetCurrent());
    // Raised before the blank-row test below, so a skipped row still moves the progress on.
    ++FRecNo;
    if (FCancelProcessing || (only20 && FRecNo > 20)) break;
    if (row->GetOccidnbr() == 0) {
      zin::DebugTraceFmt(0, "skipping record {} of {}, skipping 'blank' record", FRecNo,
                         FTotalToProcess);
      continue;
    }
    // Needed for the progress texts only. A row of another class is still handed to SyncOccupant,
    // which skips it and logs the reason.
    const auto* occupant = dynamic_cast<const TCEMoc*>(row);
    SendWithRetries([&] { SyncOccupant(row, FWebService); },
                    occupant ? occupant->GetOccSortName() : std::string(),
                    occupant ? occupant->GetLocation() : std::string(), Errors);
  }
}

bool TQvOstrellasUtils::HandleSoapError(const std::exception& E) {
  ++FSoapErrorCount;
  zin::DebugTraceFmt(0, "Exception from soap server. Count of errors: {}. Message: {}",
                     FSoapErrorCount, E.what());
  // The count covers the whole run, not one record: ten transport errors are each followed by a
  // reconnect, and the eleventh ends the run.
  if (FSoapErrorCount > 10) return false;
  Log("re-connecting to web service");
  // The old connection is released before the wait, so nothing is held during the pause and a
  // failed reconnect leaves FWebService empty.
  FWebService.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(g_reconnect_delay_ms));
  FWebService = ConnectToWebService();
  return true;
}

}  // namespace cem
