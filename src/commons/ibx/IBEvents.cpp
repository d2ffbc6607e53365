#include "commons/ibx/IBEvents.h"

#include <firebird/Interface.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

constexpr unsigned char kEventBlockVersion = 1;  // EPB_version1
// How long registering waits for the server's first answer; a server that
// is slower leaves the baseline to the owner's next round.
constexpr std::chrono::seconds kBaselineWait{5};

// The event block: the version byte, then per event its name's length, the
// name and a four-byte count.
std::vector<unsigned char> BuildEventBlock(const std::vector<std::string>& names) {
  std::vector<unsigned char> block{kEventBlockVersion};
  for (const std::string& name : names) {
    block.push_back(static_cast<unsigned char>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
    block.insert(block.end(), 4, 0);
  }
  return block;
}

// The counts of each event in a block, in the order of the names.
std::vector<std::int64_t> ReadCounts(const std::vector<unsigned char>& block, std::size_t events) {
  std::vector<std::int64_t> counts;
  std::size_t pos = 1;
  for (std::size_t i = 0; i < events && pos < block.size(); ++i) {
    const std::size_t length = block[pos];
    pos += 1 + length;
    if (pos + 4 > block.size()) break;
    counts.push_back(client::ReadVaxInteger(block.data() + pos, 4));
    pos += 4;
  }
  counts.resize(events, 0);
  return counts;
}

}  // namespace

// What the library's thread and the owner's thread share.
struct TIBEvents::Shared {
  std::mutex mutex;
  std::condition_variable answered;
  bool has_answer = false;
  std::vector<unsigned char> answer;
};

// The library's callback: copies the answer and wakes the owner. It may be
// called once more after the owner has cancelled, so it holds the shared
// state itself and lives until the library lets go of it.
class TIBEvents::Callback
    : public Firebird::IEventCallbackImpl<TIBEvents::Callback, Firebird::CheckStatusWrapper> {
 public:
  // The library counts references to the callback and frees it through
  // release(), so it lives on the heap; the caller holds the first reference.
  static std::unique_ptr<Callback, CallbackRelease> Create(std::shared_ptr<Shared> shared) {
    return std::unique_ptr<Callback, CallbackRelease>(new Callback(std::move(shared)));
  }

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ == 0) {
      delete this;
      return 0;
    }
    return 1;
  }

  void eventCallbackFunction(unsigned length, const unsigned char* events) override {
    // The remote library answers a cancelled request, and one whose server
    // went away, with no counts at all. Such an answer carries no news; kept,
    // it would stand in for the next real answer and its counts be lost.
    if (length == 0 || events == nullptr) return;
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      shared_->answer.assign(events, events + length);
      shared_->has_answer = true;
    }
    shared_->answered.notify_all();
  }

 private:
  explicit Callback(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  std::shared_ptr<Shared> shared_;
  std::atomic<int> references_{1};
};

void TIBEvents::CallbackRelease::operator()(Callback* callback) const noexcept {
  callback->release();
}

TIBEvents::TIBEvents() = default;

TIBEvents::TIBEvents(TIBDatabase* database) { SetDatabase(database); }

TIBEvents::~TIBEvents() {
  UnRegisterEvents();
  if (FDatabase != nullptr) FDatabase->RemoveClient(this);
}

void TIBEvents::SetDatabase(TIBDatabase* database) {
  if (database == FDatabase) return;
  UnRegisterEvents();
  if (FDatabase != nullptr) FDatabase->RemoveClient(this);
  FDatabase = database;
  if (FDatabase != nullptr) FDatabase->AddClient(this);
}

void TIBEvents::SetRegistered(bool registered) {
  if (registered) {
    RegisterEvents();
  } else {
    UnRegisterEvents();
  }
}

void TIBEvents::RegisterEvents() {
  if (Registered()) return;
  if (FDatabase == nullptr) throw EIBClientError("Database not assigned");
  FDatabase->CheckActive();
  FNames.clear();
  for (int i = 0; i < FEvents.Count(); ++i) {
    const std::string name = rtl::Trim(FEvents[i]);
    if (name.empty()) continue;
    if (name.size() > 255) throw EIBClientError("Event name too long: \"" + name + "\"");
    FNames.push_back(name);
  }
  if (FNames.empty()) throw EIBClientError("No events to register");
  FBuffer = BuildEventBlock(FNames);
  FShared = std::make_shared<Shared>();
  FCallback = Callback::Create(FShared);
  FBaselinePending = true;
  try {
    Queue();
  } catch (const std::exception&) {
    FCallback.reset();
    FShared.reset();
    throw;
  }
  // The first answer sets the baseline: the counts the server had before
  // this registration. Taken here, a post that another connection commits
  // as soon as this call returns is reported; left to the owner's next
  // round, it could reach the server first and vanish into the baseline.
  if (WaitForEvents(kBaselineWait)) ProcessEvents();
}

void TIBEvents::Queue() {
  client::Status status;
  Firebird::IEvents* handle = FDatabase->Handle()->queEvents(
      status.get(), FCallback.get(), static_cast<unsigned>(FBuffer.size()), FBuffer.data());
  status.Check();
  FHandle.Reset(handle);
}

void TIBEvents::UnRegisterEvents() noexcept {
  FHandle.Reset();  // cancels the request
  // The library's thread may still deliver an answer it took before the
  // cancel, and it holds no reference of its own: the callback, and the
  // state it writes, stay until the attachment is gone.
  if (FCallback && FDatabase != nullptr && FDatabase->Connected()) {
    try {
      FDatabase->KeepUntilDetached(std::shared_ptr<void>(FCallback.release(), [](void* callback) {
        static_cast<Callback*>(callback)->release();
      }));
    } catch (const std::bad_alloc&) {
      // The shared pointer or the list could not grow; the callback has
      // been released by the shared pointer's deleter, as before.
    }
  }
  FCallback.reset();
  FShared.reset();
}

bool TIBEvents::WaitForEvents(std::chrono::milliseconds timeout) {
  if (!FShared) return false;
  std::unique_lock<std::mutex> lock(FShared->mutex);
  return FShared->answered.wait_for(lock, timeout, [&] { return FShared->has_answer; });
}

int TIBEvents::ProcessEvents() {
  if (!Registered() || !FShared) return 0;
  std::vector<unsigned char> answer;
  {
    std::lock_guard<std::mutex> lock(FShared->mutex);
    if (!FShared->has_answer) return 0;
    answer.swap(FShared->answer);
    FShared->has_answer = false;
  }
  // Not an event block: the request stays as it is.
  if (answer.empty() || answer[0] != kEventBlockVersion) return 0;
  const std::vector<std::int64_t> before = ReadCounts(FBuffer, FNames.size());
  const std::vector<std::int64_t> after = ReadCounts(answer, FNames.size());
  const bool baseline = FBaselinePending;
  FBaselinePending = false;
  // The answered request is finished; the next one carries the counts just
  // seen, so posts made meanwhile are reported by the next answer.
  FBuffer = std::move(answer);
  FHandle.Reset();
  Queue();
  if (baseline) return 0;
  int reported = 0;
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    const std::int64_t count = after[i] - before[i];
    if (count <= 0) continue;
    ++reported;
    if (FOnEventAlert) FOnEventAlert(FNames[i], static_cast<int>(count));
  }
  return reported;
}

void TIBEvents::DatabaseDisconnecting() noexcept { UnRegisterEvents(); }

void TIBEvents::DatabaseFreed() noexcept {
  UnRegisterEvents();
  FDatabase = nullptr;
}

}  // namespace ibx
