/*
 * Turns each call of the memorial service interface into one blocking HTTP POST and the XML reply
 * into a text or a number. Parameters go through BuildEnvelope into Invoke, which sends them with
 * libcurl, gathers the reply in a ReplySink and hands it to ReadResult; InvokeInteger adds a
 * strict number parse. Invoke copies the process-wide settings afresh for each request, while the
 * URL is checked and fixed when the object is made, so a changed host reaches only interfaces
 * created afterwards. The settings sit behind one mutex, and a host must be set before
 * GetWebServiceSoap can form a default address.
 */
#include "cem/ostrellas/OstrellasSoap.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>

#include "cem/ostrellas/OstrellasHTTPRIO.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinLoggers.h"
#include "commons/utils/ZinStrings.h"

namespace cem {

namespace {

// Guards SettingsStore. Being a function-local static, it is made on first use, so the settings
// can be reached even while other globals are still being initialised.
std::mutex& SettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a bare reference: hold SettingsMutex for as long as it is used.
TOstrellasSettings& SettingsStore() {
  static TOstrellasSettings settings;
  return settings;
}

// Only requests use this. Replies are matched by local names, so one in the SOAP 1.1 namespace is
// read as well.
constexpr const char* kSoap12Namespace = "http://www.w3.org/2003/05/soap-envelope";

// The deleters let unique_ptr release libcurl's handles on every way out, the throws in Invoke
// included.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Owns a string allocated by curl_url_get, which has to go back through curl_free. One that was
// never filled stays null, which curl_free accepts. Do not copy it: both copies would free the
// same text.
struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

// The static's initialisation runs libcurl's global start once, however many threads arrive
// together. Its outcome is kept, so after a failed start each later request raises this exception
// without a second attempt.
void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) throw ESOAPHTTPException("TOstrellasHTTPRIO: the HTTP library could not start");
}

// A text from the peer goes into messages cut to a readable length.
std::string CutPeerText(const std::string& text) { return zin::CutForMessage(text, 300); }

// Collects a reply up to a limit. The write callback never lets an
// exception unwind through libcurl: it keeps it and stops the transfer.
struct ReplySink {
  // Never grows past limit, which keeps the unsigned subtraction in OnBody from wrapping.
  std::string text;
  // Set this before the transfer; at 0 the first non-empty chunk is refused.
  size_t limit = 0;
  bool too_long = false;
  std::exception_ptr error;

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* sink = static_cast<ReplySink*>(self);
    const size_t n = size * count;
    // Compares with the room left instead of adding sizes. With a limit of 10 and 8 bytes held, a
    // chunk of 2 still fits and a chunk of 3 stops the transfer.
    if (n > sink->limit - sink->text.size()) {
      sink->too_long = true;
      return 0;  // anything but n stops the transfer
    }
    try {
      sink->text.append(data, n);
    } catch (...) {
      sink->error = std::current_exception();
      return 0;
    }
    return n;
  }
};

// Whether `url` is HTTPS, or HTTP to a loopback host: a secret travels in
// every insert, so it never crosses a network in the clear.
bool AllowedUrl(const std::string& url) {
  // Splits the URL with libcurl's own parser, so the host judged here is the host a transfer
  // connects to. With flags 0 no scheme is guessed: "host/path" fails to parse and is refused.
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return false;
  CurlText scheme, host;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK)
    return false;
  const std::string s = scheme.text, h = host.text;
  if (s == "https") return true;
  return s == "http" && (h == "127.0.0.1" || h == "localhost" || h == "[::1]");
}

// The local name of an element ("soap:Body" -> "Body").
std::string_view LocalName(const pugi::xml_node& node) {
  // The view points into the node's name, so it must not outlive the document.
  const std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Passes over text, comments and the declaration. Without any element it returns a null node,
// which tests false.
pugi::xml_node FirstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

// Looks at direct children only and takes the first match, whatever prefix the peer chose.
pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  return {};
}

// The reason text of a SOAP 1.2 fault (or a 1.1 faultstring).
std::string FaultText(const pugi::xml_node& fault) {
  // SOAP 1.2 nests the text in Reason/Text, possibly once per language; the first is taken. A
  // Reason without Text gives its own text.
  if (auto reason = ChildByLocalName(fault, "Reason")) {
    if (auto text = ChildByLocalName(reason, "Text")) return CutPeerText(text.child_value());
    return CutPeerText(reason.child_value());
  }
  if (auto text = ChildByLocalName(fault, "faultstring")) return CutPeerText(text.child_value());
  return "(no reason given)";
}

}  // namespace

// Returns a copy made under the lock, so a request keeps one consistent set even when another
// thread replaces the settings meanwhile.
TOstrellasSettings OstrellasSettings() {
  std::lock_guard lock(SettingsMutex());
  return SettingsStore();
}

TOstrellasSettings SetOstrellasSettings(TOstrellasSettings settings) {
  std::lock_guard lock(SettingsMutex());
  return std::exchange(SettingsStore(), std::move(settings));
}

// Only reads; the result takes effect once passed to SetOstrellasSettings. The fallbacks come from
// a fresh struct, so the defaults live in one place, the struct's declaration.
TOstrellasSettings ReadOstrellasSettings(zin::TCustomIniFile& ini) {
  constexpr const char* kSection = "MemorialService";
  TOstrellasSettings settings;
  settings.ServiceHost = ini.ReadString(kSection, "ServiceHost", settings.ServiceHost);
  settings.ServiceNamespace =
      ini.ReadString(kSection, "ServiceNamespace", settings.ServiceNamespace);
  settings.WebHost = ini.ReadString(kSection, "WebHost", settings.WebHost);
  settings.ConnectTimeoutMs =
      ini.ReadInteger(kSection, "ConnectTimeoutMs", static_cast<int>(settings.ConnectTimeoutMs));
  settings.TotalTimeoutMs =
      ini.ReadInteger(kSection, "TotalTimeoutMs", static_cast<int>(settings.TotalTimeoutMs));
  settings.MaxReplyBytes =
      ini.ReadInteger(kSection, "MaxReplyBytes", static_cast<int>(settings.MaxReplyBytes));
  return settings;
}

std::vector<std::pair<std::string, std::string>> RecordElements(const TOstrellasRecord& r,
                                                                int count) {
  // The order here is the contract's, and the cut below relies on it: 27 ends at valid, 29 adds
  // Status and GeoId, 32 adds War, branch and vet. A field inserted or moved changes what each
  // insert operation sends.
  std::vector<std::pair<std::string, std::string>> all = {{"Cemetery", r.Cemetery},
                                                          {"DeadId", r.DeadId},
                                                          {"Prefix", r.Prefix},
                                                          {"Lname", r.Lname},
                                                          {"Fname", r.Fname},
                                                          {"Mname", r.Mname},
                                                          {"Suffix", r.Suffix},
                                                          {"DOB", r.DOB},
                                                          {"DOD", r.DOD},
                                                          {"Age", r.Age},
                                                          {"DateOfBurial", r.DateOfBurial},
                                                          {"Lvl1", r.Lvl1},
                                                          {"Lvl2", r.Lvl2},
                                                          {"Lvl3", r.Lvl3},
                                                          {"lvl4", r.lvl4},
                                                          {"lvl5", r.lvl5},
                                                          {"Lvl1_desc", r.Lvl1_desc},
                                                          {"Lvl2_desc", r.Lvl2_desc},
                                                          {"Lvl3_desc", r.Lvl3_desc},
                                                          {"lvl4_desc", r.lvl4_desc},
                                                          {"lvl5_desc", r.lvl5_desc},
                                                          {"Delete", r.Delete},
                                                          {"Lat", r.Lat},
                                                          {"Lng", r.Lng},
                                                          {"Grave", std::to_string(r.Grave)},
                                                          {"GraveDesc", r.GraveDesc},
                                                          {"valid", r.valid},
                                                          {"Status", std::to_string(r.Status)},
                                                          {"GeoId", std::to_string(r.GeoId)},
                                                          {"War", r.War},
                                                          {"branch", r.branch},
                                                          {"vet", r.vet}};
  // Keeps the leading run. The count must not exceed 32, since resize would then append pairs with
  // empty names.
  all.resize(static_cast<size_t>(count));
  return all;
}

std::string OstrellasServiceAddress(bool use_wsdl) {
  std::string host = OstrellasSettings().ServiceHost;
  if (host.empty())
    throw rtl::Exception("TOstrellasHTTPRIO: no address of the memorial service is set");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.find("://") == std::string::npos) host = "https://" + host;
  std::string address = host + std::string(kOstrellasServicePath);
  if (use_wsdl) address += "?WSDL";
  return address;
}

WebServiceSoapPtr GetWebServiceSoap(bool UseWSDL, const std::string& Addr) {
  std::string address = Addr.empty() ? OstrellasServiceAddress(UseWSDL) : Addr;
  // The contract is fixed: the WSDL form names the same endpoint.
  if (UseWSDL) {
    // Cuts "?WSDL" off again, so requests are posted to the service itself. Without UseWSDL a
    // query in Addr is kept.
    const size_t query = address.find('?');
    if (query != std::string::npos) address.resize(query);
  }
  return std::make_shared<TOstrellasHTTPRIO>(std::move(address));
}

// The check comes before the GUID and the trace line. When it raises, the destructor does not run,
// so a refused address leaves neither a created nor a destroyed line.
TOstrellasHTTPRIO::TOstrellasHTTPRIO(std::string url) : FURL(std::move(url)) {
  if (!AllowedUrl(FURL))
    throw rtl::Exception("TOstrellasHTTPRIO: the memorial service address must be https: " + FURL);
  FInternalID = zin::NewGuidText();
  zin::DebugTraceFmt(0, "Ostrellas Soap Service Created. GUID: {}, Ref Count: {}", FInternalID, 0);
}

TOstrellasHTTPRIO::~TOstrellasHTTPRIO() {
  zin::DebugTraceFmt(0, "Ostrellas Soap Service Destroyed. GUID: {}, Ref Count: {}", FInternalID,
                     0);
}

std::string TOstrellasHTTPRIO::BuildEnvelope(
    const std::string& name_space, const std::string& operation,
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  pugi::xml_document doc;
  auto declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  auto envelope = doc.append_child("soap12:Envelope");
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  envelope.append_attribute("xmlns:soap12") = kSoap12Namespace;
  auto call = envelope.append_child("soap12:Body").append_child(operation.c_str());
  // A default namespace on the operation element covers its parameters too, so they need no
  // prefix.
  call.append_attribute("xmlns") = name_space.c_str();
  // Values go in as text nodes, and pugixml escapes characters such as & and < when saving.
  for (const auto& [name, value] : parameters)
    call.append_child(name.c_str()).append_child(pugi::node_pcdata).set_value(value.c_str());
  std::ostringstream out;
  // Raw format adds no indentation. An empty value is written as a start and an end tag, so each
  // parameter stays present in the request.
  doc.save(out, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
  return out.str();
}

// Walks Envelope, Body, then the first element in the body, which is either the response or a
// Fault. Any break in that chain, an empty Body included, raises an exception.
std::string TOstrellasHTTPRIO::ReadResult(const std::string& reply, const std::string& operation) {
  pugi::xml_document doc;
  if (!doc.load_buffer(reply.data(), reply.size()))
    throw rtl::Exception("TOstrellasHTTPRIO: the reply to " + operation + " cannot be read");
  const pugi::xml_node envelope = FirstElement(doc);
  const pugi::xml_node body = envelope && LocalName(envelope) == "Envelope"
                                  ? ChildByLocalName(envelope, "Body")
                                  : pugi::xml_node();
  const pugi::xml_node response = body ? FirstElement(body) : pugi::xml_node();
  if (!response)
    throw rtl::Exception("TOstrellasHTTPRIO: the reply to " + operation + " holds no SOAP body");
  if (LocalName(response) == "Fault") throw rtl::Exception("SOAP fault: " + FaultText(response));
  // Takes the first child element whatever its name. A response without one gives an empty text,
  // which the integer calls then refuse.
  const pugi::xml_node result = FirstElement(response);
  return result ? result.child_value() : std::string();
}

// The kind of exception matters to callers, who retry on ESOAPHTTPException only. Connection
// trouble and HTTP error statuses raise that class; an oversized reply or a fault raises a plain
// rtl::Exception.
std::string TOstrellasHTTPRIO::Invoke(
    const std::string& operation,
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  GlobalInit();
  const TOstrellasSettings settings = OstrellasSettings();
  const std::string request = BuildEnvelope(settings.ServiceNamespace, operation, parameters);
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw ESOAPHTTPException("TOstrellasHTTPRIO: the HTTP library could not start");
  const std::string content_type = "Content-Type: application/soap+xml; charset=utf-8; action=\"" +
                                   settings.ServiceNamespace + operation + "\"";
  std::unique_ptr<curl_slist, SlistDeleter> headers(
      curl_slist_append(nullptr, content_type.c_str()));
  ReplySink sink;
  // A negative setting is raised to 0 first, as the cast would turn it into a huge limit.
  sink.limit = static_cast<size_t>(std::max(0L, settings.MaxReplyBytes));
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, FURL.c_str());
  // Redirects are not followed, libcurl's default, so a 3xx reply ends below as an HTTP status
  // error.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Replaces the form content type that libcurl gives a POST by default. SOAP 1.2 carries the
  // action inside this header.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl keeps only the pointer, so request must stay alive and unchanged until
  // curl_easy_perform returns. The same holds for the header list.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.ConnectTimeoutMs);
  // Covers the whole request, connecting included.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings.TotalTimeoutMs);
  // Keeps libcurl from using signals for time-outs, which is unsuitable in a process with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Refuses an announced length over the limit before any byte arrives.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &ReplySink::OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode result = curl_easy_perform(c);
  // The sink is asked before the result code. A stopped transfer also reports a write error, which
  // would otherwise surface as a transport failure and be retried.
  if (sink.error) std::rethrow_exception(sink.error);
  if (sink.too_long || result == CURLE_FILESIZE_EXCEEDED)
    throw rtl::Exception("TOstrellasHTTPRIO: the reply to " + operation + " is longer than " +
                         std::to_string(sink.limit) + " bytes - URL:" + FURL);
  if (result != CURLE_OK)
    throw ESOAPHTTPException(std::string(curl_easy_strerror(result)) + " - URL:" + FURL +
                             " - SOAPAction:" + settings.ServiceNamespace + operation);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  const std::string& reply = sink.text;
  if (status >= 200 && status <= 299) return ReadResult(reply, operation);
  // A SOAP fault usually comes with status 500; it is the service's answer,
  // not a transport failure.
  if (reply.find("Fault") != std::string::npos) {
    pugi::xml_document doc;
    // Called for its exception: a fault leaves here as rtl::Exception. A result it returns is
    // dropped, and the HTTP status is raised below.
    if (doc.load_buffer(reply.data(), reply.size())) ReadResult(reply, operation);
  }
  throw ESOAPHTTPException("HTTP status " + std::to_string(status) + " - URL:" + FURL +
                           " - SOAPAction:" + settings.ServiceNamespace + operation);
}

int TOstrellasHTTPRIO::InvokeInteger(
    const std::string& operation,
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  const std::string text = Invoke(operation, parameters);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be one int. "12" passes; "12 ", "+12", an empty text and a number too
  // large for int raise an exception.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw rtl::Exception("TOstrellasHTTPRIO: the reply to " + operation +
                         " is not a number: " + CutPeerText(text));
  return value;
}

int TOstrellasHTTPRIO::GetId(const std::string& Cemetery, const std::string& Id) {
  return InvokeInteger("GetId", {{"Cemetery", Cemetery}, {"Id", Id}});
}

int TOstrellasHTTPRIO::CheckValid(const std::string& Cemetery, const std::string& Valid) {
  return InvokeInteger("CheckValid", {{"Cemetery", Cemetery}, {"Valid", Valid}});
}

// The counts in these three calls pick the leading run that each operation's contract names.
std::string TOstrellasHTTPRIO::InsertRecord(const TOstrellasRecord& record) {
  return Invoke("InsertRecord", RecordElements(record, 27));
}

std::string TOstrellasHTTPRIO::InsertRecordStatus(const TOstrellasRecord& record) {
  return Invoke("InsertRecordStatus", RecordElements(record, 29));
}

std::string TOstrellasHTTPRIO::InsertRecordStatus_mil(const TOstrellasRecord& record) {
  return Invoke("InsertRecordStatus_mil", RecordElements(record, 32));
}

}  // namespace cem
