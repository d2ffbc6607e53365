// The SOAP-over-HTTP object behind a `WebServiceSoap` interface.
//
// `TOstrellasHTTPRIO` sends one request per call to its URL with libcurl and
// builds and reads the envelopes with pugixml. Each object carries a GUID
// made at creation, which tells the objects apart in the debug trace lines
// written when it is created and destroyed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cem/ostrellas/OstrellasSoap.h"

namespace cem {

class TOstrellasHTTPRIO : public WebServiceSoap {
 public:
  // Checks the URL (HTTPS, or HTTP on a loopback host) and writes the
  // created trace line; sends nothing.
  explicit TOstrellasHTTPRIO(std::string url);
  ~TOstrellasHTTPRIO() override;
  TOstrellasHTTPRIO(const TOstrellasHTTPRIO&) = delete;
  TOstrellasHTTPRIO& operator=(const TOstrellasHTTPRIO&) = delete;

  const std::string& URL() const { return FURL; }
  const std::string& InternalID() const { return FInternalID; }

  int GetId(const std::string& Cemetery, const std::string& Id) override;
  int CheckValid(const std::string& Cemetery, const std::string& Valid) override;
  std::string InsertRecord(const TOstrellasRecord& record) override;
  std::string InsertRecordStatus(const TOstrellasRecord& record) override;
  std::string InsertRecordStatus_mil(const TOstrellasRecord& record) override;

  // The request envelope of `operation` with `parameters` in `name_space`.
  static std::string BuildEnvelope(const std::string& name_space, const std::string& operation,
                                   const std::vector<std::pair<std::string, std::string>>& parameters);
  // The result text of a reply envelope; raises rtl::Exception on a SOAP
  // fault or a reply that cannot be read.
  static std::string ReadResult(const std::string& reply, const std::string& operation);

 private:
  // One request: the reply's result text.
  std::string Invoke(const std::string& operation,
                     const std::vector<std::pair<std::string, std::string>>& parameters);
  int InvokeInteger(const std::string& operation,
                    const std::vector<std::pair<std::string, std::string>>& parameters);

  std::string FURL;
  std::string FInternalID;
};

}  // namespace cem
