// Table observers, table alerters and progress information.
//
// A table alerter keeps a list of observers, each bound to one event name
// (for the cemetery data, a database event named after a table). `Change`
// fires every enabled observer whose name equals the event name, trimmed and
// lower-cased, in registration order. Observer names are compared exactly,
// so they must be given in lower case. The alerter borrows its observers:
// whoever registers an observer owns it and must unregister it before
// freeing it. Each alerter accepts only observers of its own family (the
// framework's `TZINObserver` here, the cemetery's `TCEMObserver` in
// cem/ddl/CEMTableObserver.h); the type system enforces this.
//
// `TZINProgressInfo` is the progress record of long operations; the
// operation owns it and shares it with a progress window through
// `IZINProgressInfo`. A progress window watches an `IZINProgressAlerts`
// source by registering an observer with it.
//
// Everything here is used on one thread; nothing is locked. A change handler
// must not register or unregister observers of the alerter that fires it.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace zin {

// The shape shared by both observer families. `Derived` is the family's
// observer class, which handlers receive as the sender.
template <class Derived>
class TableObserver {
 public:
  using TChangeEvent = std::function<void(Derived& sender)>;

  TableObserver() = default;
  TableObserver(const TableObserver&) = delete;
  TableObserver& operator=(const TableObserver&) = delete;
  virtual ~TableObserver() = default;

  // The event this observer listens to; compared exactly with the lower-cased
  // event name, so give it in lower case.
  const std::string& EventName() const { return FEventName; }
  void SetEventName(std::string event_name) { FEventName = std::move(event_name); }

  // Only enabled observers fire. A new observer is disabled.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { FEnabled = enabled; }

  const TChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TChangeEvent on_change) { FOnChange = std::move(on_change); }

  // Calls OnChange with this observer as the sender when a handler is set.
  virtual void DoChange() {
    if (FOnChange) FOnChange(static_cast<Derived&>(*this));
  }

 private:
  std::string FEventName;
  bool FEnabled = false;
  TChangeEvent FOnChange;
};

// The alerter of one observer family. Borrows its observers.
template <class Observer>
class TableAlerter {
 public:
  TableAlerter() = default;
  TableAlerter(const TableAlerter&) = delete;
  TableAlerter& operator=(const TableAlerter&) = delete;

  // Adds the observer unless it is already registered; nullptr is ignored.
  void RegisterObserver(Observer* observer) {
    if (observer == nullptr) return;
    if (std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
      FObservers.push_back(observer);
  }

  // Removes the observer's registration; an absent observer or nullptr
  // changes nothing. The observer is not freed.
  void UnRegisterObserver(Observer* observer) {
    std::erase(FObservers, observer);  // registered once at most
  }

  // Fires every enabled observer whose event name equals the trimmed,
  // lower-cased `event_name`, in registration order.
  void Change(std::string_view event_name) {
    const std::string name = rtl::LowerCase(rtl::Trim(event_name));
    for (Observer* observer : FObservers) {
      if (observer->Enabled() && observer->EventName() == name) observer->DoChange();
    }
  }

  int Count() const { return static_cast<int>(FObservers.size()); }

 private:
  std::vector<Observer*> FObservers;
};

// The framework's observer family.
class TZINObserver : public TableObserver<TZINObserver> {};
using TZINTableAlerter = TableAlerter<TZINObserver>;

// Progress of a long operation as a progress window reads it.
class IZINProgressInfo {
 public:
  virtual ~IZINProgressInfo() = default;
  virtual int MinValue() const = 0;
  virtual int MaxValue() const = 0;
  virtual int CurrentValue() const = 0;
  virtual std::string StatusMsg() const = 0;
  virtual std::string SubStatusMsg() const = 0;
  // Asks the operation to stop; the operation decides when to look.
  virtual void RequestCancel() = 0;
};

// An object that reports progress: a progress window registers an observer
// with it (fired on every change of progress) and reads the progress record.
class IZINProgressAlerts {
 public:
  virtual ~IZINProgressAlerts() = default;
  virtual void RegisterObserver(TZINObserver* observer) = 0;
  virtual void UnRegisterObserver(TZINObserver* observer) = 0;
  virtual std::shared_ptr<IZINProgressInfo> GetProgress() = 0;
};

// The progress record: values start at 0, texts empty, no cancel request.
class TZINProgressInfo : public IZINProgressInfo {
 public:
  int MinValue() const override { return FMinValue; }
  void SetMinValue(int value) { FMinValue = value; }
  int MaxValue() const override { return FMaxValue; }
  void SetMaxValue(int value) { FMaxValue = value; }
  int CurrentValue() const override { return FCurrentValue; }
  void SetCurrentValue(int value) { FCurrentValue = value; }
  std::string StatusMsg() const override { return FStatusMsg; }
  void SetStatusMsg(std::string value) { FStatusMsg = std::move(value); }
  std::string SubStatusMsg() const override { return FSubStatusMsg; }
  void SetSubStatusMsg(std::string value) { FSubStatusMsg = std::move(value); }
  bool CancelRequested() const { return FCancelRequested; }
  void SetCancelRequested(bool value) { FCancelRequested = value; }

  // Sets the cancel request and nothing else.
  void RequestCancel() override { FCancelRequested = true; }

  // Values back to 0, texts empty, cancel request cleared.
  void Reset();

 private:
  int FMinValue = 0;
  int FMaxValue = 0;
  int FCurrentValue = 0;
  std::string FStatusMsg;
  std::string FSubStatusMsg;
  bool FCancelRequested = false;
};

}  // namespace zin
