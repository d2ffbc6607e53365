// The client side of the hosted memorial service's SOAP contract.
//
// `WebServiceSoap` is the service's interface with its five operations; each
// call is one blocking SOAP 1.2 request (document/literal wrapped, UTF-8),
// whose body holds one element named after the operation, in the service
// namespace, with the parameters as children in the contract's order and
// spelling; the SOAP action is the namespace followed by the operation name.
// The three insert operations share the leading run of one record
// (`TOstrellasRecord`): `InsertRecord` sends parameters 1 to 27,
// `InsertRecordStatus` 1 to 29, `InsertRecordStatus_mil` all 32.
//
// The service's host, namespace and memorial web host are settings
// (`TOstrellasSettings`); nothing is built in, so a process that has not set
// them cannot reach any service. Requests go over HTTPS with the peer's
// certificate and name verified; plain HTTP is accepted only for a loopback
// address (a test server). Every request has a connect and a total time-out.
//
// Failures: no connection, a time-out or an HTTP error status raise
// `ESOAPHTTPException` (callers retry on exactly this class); a SOAP fault or
// a reply that cannot be read raises an ordinary rtl::Exception.
//
// An interface is used by one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"

namespace zin {
class TCustomIniFile;
}  // namespace zin

namespace cem {

// A transport failure of a SOAP call.
class ESOAPHTTPException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "ESOAPHTTPException"; }
};

// Where the service lives and how long a request may take.
struct TOstrellasSettings {
  // Scheme and authority of the service, e.g. "https://host" or
  // "https://host:8443"; without a scheme HTTPS is meant.
  std::string ServiceHost;
  // The service namespace URI (ends in "/"); SOAP actions are formed from it.
  std::string ServiceNamespace;
  // Host (and port) of the memorial pages, reached over plain http.
  std::string WebHost;
  long ConnectTimeoutMs = 15000;
  long TotalTimeoutMs = 60000;
  // A reply longer than this is refused rather than held in memory; the
  // service's replies are a few hundred bytes.
  long MaxReplyBytes = 4L * 1024 * 1024;
};

// A copy of the process-wide settings (any thread).
TOstrellasSettings OstrellasSettings();
// Replaces the process-wide settings and returns the previous ones.
TOstrellasSettings SetOstrellasSettings(TOstrellasSettings settings);
// The settings of the section "MemorialService" of an INI file (keys
// ServiceHost, ServiceNamespace, WebHost, ConnectTimeoutMs, TotalTimeoutMs,
// MaxReplyBytes);
// a missing key keeps the default (no host, no namespace).
TOstrellasSettings ReadOstrellasSettings(zin::TCustomIniFile& ini);

// The path of the service on its host.
inline constexpr std::string_view kOstrellasServicePath = "/private/kestal_Data/WebService.asmx";

// The record parameters of the insert operations, named as on the wire.
struct TOstrellasRecord {
  std::string Cemetery, DeadId, Prefix, Lname, Fname, Mname, Suffix, DOB, DOD, Age, DateOfBurial;
  std::string Lvl1, Lvl2, Lvl3, lvl4, lvl5;
  std::string Lvl1_desc, Lvl2_desc, Lvl3_desc, lvl4_desc, lvl5_desc;
  std::string Delete, Lat, Lng;
  int Grave = 0;
  std::string GraveDesc, valid;
  int Status = 0;
  int GeoId = 0;
  std::string War, branch, vet;
};

// The first `count` record parameters (27, 29 or 32) as name and value text,
// in the contract's order.
std::vector<std::pair<std::string, std::string>> RecordElements(const TOstrellasRecord& record,
                                                                int count);

class WebServiceSoap {
 public:
  virtual ~WebServiceSoap() = default;
  virtual int GetId(const std::string& Cemetery, const std::string& Id) = 0;
  virtual int CheckValid(const std::string& Cemetery, const std::string& Valid) = 0;
  virtual std::string InsertRecord(const TOstrellasRecord& record) = 0;
  virtual std::string InsertRecordStatus(const TOstrellasRecord& record) = 0;
  virtual std::string InsertRecordStatus_mil(const TOstrellasRecord& record) = 0;
};

// A shared reference: the object goes when the last reference is released.
using WebServiceSoapPtr = std::shared_ptr<WebServiceSoap>;

// The service address of the settings (host followed by the service path),
// or its WSDL form ("?WSDL" appended). Raises rtl::Exception when no host is set.
std::string OstrellasServiceAddress(bool use_wsdl);

// A new interface on `addr` (the settings' address when empty). The contract
// is fixed, so the WSDL form is not read: its address stands for the service
// address. Sends nothing. Raises rtl::Exception when no address is set or the
// address is neither HTTPS nor HTTP on a loopback host.
WebServiceSoapPtr GetWebServiceSoap(bool UseWSDL = false, const std::string& Addr = {});

}  // namespace cem
