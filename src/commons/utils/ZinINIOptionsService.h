// The option-file services through which framework code reads and writes the
// options of the current user and the application-wide options.
//
// `TZinINIOptionsService` is the abstract face of a service over one option
// file: the metadata store installs the real services when it starts; until
// then (and on roads that never open it, such as the console exporter) no
// service is installed and every option reads as absent. The installed
// service is shared (`std::shared_ptr`); the option file it hands out is owned
// by the service. Installing and reading the global may happen from any
// thread; the option file itself follows the threading rules of its class.
#pragma once

#include <memory>

#include "commons/utils/IniFiles.h"

namespace zin {

class TZinINIOptionsService {
 public:
  TZinINIOptionsService() = default;
  virtual ~TZinINIOptionsService();
  TZinINIOptionsService(const TZinINIOptionsService&) = delete;
  TZinINIOptionsService& operator=(const TZinINIOptionsService&) = delete;

  // The service's option file, created on first use and owned by the service.
  // May raise when the file cannot be had.
  virtual TCustomIniFile& GetINI() = 0;
};

// The service over the current user's options; null when none is installed.
std::shared_ptr<TZinINIOptionsService> UserINIOptionsService();
// Installs (or, with null, removes) the service over the current user's options.
// Installed by the metadata layer (UserINIOptionsService) at its first use.
void SetUserINIOptionsService(std::shared_ptr<TZinINIOptionsService> service);
// The service over the application-wide options; null when none is installed.
std::shared_ptr<TZinINIOptionsService> AppINIOptionsService();
// Installs (or, with null, removes) the service over the application-wide options.
// Installed by the metadata layer (AppINIOptionsService) at its first use.
void SetAppINIOptionsService(std::shared_ptr<TZinINIOptionsService> service);

}  // namespace zin
