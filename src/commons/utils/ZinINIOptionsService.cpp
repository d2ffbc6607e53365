/*
 * Holds two process-wide service slots, one for the user's options and one for the application's,
 * behind a single mutex. The getters return a shared_ptr copied under the lock, so a caller's
 * service stays alive even if it is replaced meanwhile.
 */
#include "commons/utils/ZinINIOptionsService.h"

#include <mutex>
#include <utility>

namespace zin {

namespace {

std::mutex& ServiceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<TZinINIOptionsService>& UserService() {
  static std::shared_ptr<TZinINIOptionsService> service;
  return service;
}

std::shared_ptr<TZinINIOptionsService>& AppService() {
  static std::shared_ptr<TZinINIOptionsService> service;
  return service;
}

}  // namespace

TZinINIOptionsService::~TZinINIOptionsService() = default;

std::shared_ptr<TZinINIOptionsService> UserINIOptionsService() {
  std::lock_guard<std::mutex> lock(ServiceMutex());
  return UserService();
}

void SetUserINIOptionsService(std::shared_ptr<TZinINIOptionsService> service) {
  std::lock_guard<std::mutex> lock(ServiceMutex());
  // The replaced service may be destroyed here with the lock held, so its destructor must not call
  // these functions: the mutex is not recursive.
  UserService() = std::move(service);
}

std::shared_ptr<TZinINIOptionsService> AppINIOptionsService() {
  std::lock_guard<std::mutex> lock(ServiceMutex());
  return AppService();
}

void SetAppINIOptionsService(std::shared_ptr<TZinINIOptionsService> service) {
  std::lock_guard<std::mutex> lock(ServiceMutex());
  AppService() = std::move(service);
}

}  // namespace zin
