// The pooled semaphore: exclusion between holders of one process and of two,
// waiting for a slot, a killed holder's slot, the lock files it leaves behind
// and files planted under their names.
#include "commons/utils/ZinPooledSemaphore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace zin {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own. Semaphores compete through the lock files in their pool
// folder, so a shared folder would let tests block one another.
class ZinPooledSemaphoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "semXXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the string
    // then holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Configure(TZinPooledSemaphore& semaphore, int limit) {
    semaphore.SetPoolLimit(limit);
    // The trailing backslash is dropped by SetPoolFolder: PoolFolder later compares equal to the
    // plain folder name.
    semaphore.SetPoolFolder(folder_ + "\\");
  }

  int LockFilesLeft() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // It counts SEMFIL0.NET, which guards the pool, as well as the slot files.
      if (entry.path().filename().string().rfind("SEMFIL", 0) == 0) ++count;
    }
    return count;
  }

  std::string folder_;
};

// Any other exception type passes through and fails the test. ADD_FAILURE does not throw, so the
// final check also runs after an unexpected success.
void ExpectAcquireFails(TZinPooledSemaphore& semaphore) {
  try {
    semaphore.Acquire();
    ADD_FAILURE() << "acquired a taken pool";
  } catch (const EZinPooledSemaphoreError& e) {
    EXPECT_EQ(e.Message(), "Acquire: Unable to acquire semaphore.");
  }
  EXPECT_FALSE(semaphore.IsAcquired());
}

// Two objects in one process must exclude each other too. Record locks from fcntl would not do
// that alone, because they belong to the process and not to the object.
TEST_F(ZinPooledSemaphoreTest, HoldersOfOneProcessExcludeEachOtherAndLeaveNoFiles) {
  TZinPooledSemaphore first;
  TZinPooledSemaphore second;
  Configure(first, 1);
  Configure(second, 1);
  EXPECT_EQ(first.PoolFolder(), folder_);

  first.Acquire();
  EXPECT_EQ(first.IsAcquiredStr(), "True");
  ExpectAcquireFails(second);
  // Another holder clearing unheld slots must leave the held one in place.
  second.Relinquish();
  EXPECT_TRUE(fs::exists(folder_ + "/SEMFIL1.NET"));
  ExpectAcquireFails(second);
  EXPECT_EQ(second.PoolAvailable(), 0);

  // Naming the same folder again keeps the slot; acquiring again holds one.
  first.SetPoolFolder(folder_);
  EXPECT_TRUE(first.IsAcquired());
  first.Acquire();
  ExpectAcquireFails(second);

  // One Relinquish is enough after two calls of Acquire, so acquisitions are not counted.
  first.Relinquish();
  EXPECT_EQ(first.IsAcquiredStr(), "False");
  EXPECT_EQ(LockFilesLeft(), 0);
  second.Acquire();
  second.Relinquish();
  EXPECT_EQ(LockFilesLeft(), 0);
}

TEST_F(ZinPooledSemaphoreTest, SlotsAreCountedAndAZeroPoolNeverGrants) {
  TZinPooledSemaphore a;
  TZinPooledSemaphore b;
  TZinPooledSemaphore c;
  // The limit is set on the object while the folder is what they share, so all three need the same
  // limit to agree on the number of slots.
  for (TZinPooledSemaphore* s : {&a, &b, &c}) Configure(*s, 2);
  EXPECT_EQ(a.PoolAvailable(), 2);
  a.Acquire();
  EXPECT_EQ(c.PoolAvailable(), 1);
  b.Acquire();
  ExpectAcquireFails(c);
  a.Relinquish();
  // Here b still holds its slot, so c can succeed only by taking the one a gave up.
  c.Acquire();
  b.Relinquish();
  c.Relinquish();
  EXPECT_EQ(LockFilesLeft(), 0);

  TZinPooledSemaphore none;
  Configure(none, 0);
  EXPECT_EQ(none.PoolAvailable(), 0);
  ExpectAcquireFails(none);
}

TEST_F(ZinPooledSemaphoreTest, AMissingFolderCannotLockThePool) {
  TZinPooledSemaphore semaphore;
  semaphore.SetPoolLimit(1);
  // Setting a missing folder raises nothing. The failure shows up in Acquire, with a message that
  // differs from the one for a taken pool.
  semaphore.SetPoolFolder(folder_ + "/missing");
  try {
    semaphore.Acquire();
    ADD_FAILURE() << "acquired in a missing folder";
  } catch (const EZinPooledSemaphoreError& e) {
    EXPECT_EQ(e.Message(), "LockPool: Unable to acquire pool semaphore.");
  }
  // Leaving the unreachable folder is not an error.
  semaphore.SetPoolFolder(folder_);
  EXPECT_EQ(semaphore.PoolFolder(), folder_);
}

TEST_F(ZinPooledSemaphoreTest, AKilledHolderInAnotherProcessReleasesItsSlot) {
  // The child sends one byte after its attempt, so the parent does not test the slot too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    TZinPooledSemaphore holder;
    Configure(holder, 1);
    char ok = 'n';
    try {
      holder.Acquire();
      ok = 'y';
    } catch (...) {
    }
    // _exit ends the child without running the exit handlers and test code it inherited from the
    // parent.
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    // The holder stays in scope for good, so its destructor cannot give up the slot; the end of
    // the process has to.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  // Blocks until the child has reported. The parent has closed its own write end, so a child that
  // dies early gives end of file, not an endless wait.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);

  TZinPooledSemaphore semaphore;
  Configure(semaphore, 1);
  if (ok == 'y') ExpectAcquireFails(semaphore);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked only after the child is killed and reaped, because a fatal assertion returns at once
  // and would leave the child pausing forever. Reaping also makes sure that the child's locks are
  // gone before the next Acquire.
  ASSERT_EQ(ok, 'y') << "the child could not take the slot";

  // The killed holder's SEMFIL1.NET is still there but holds nothing.
  EXPECT_TRUE(fs::exists(folder_ + "/SEMFIL1.NET"));
  semaphore.Acquire();
  EXPECT_TRUE(semaphore.IsAcquired());
  semaphore.Relinquish();
  EXPECT_EQ(LockFilesLeft(), 0);
}

TEST_F(ZinPooledSemaphoreTest, AcquireWaitsForABusySlotUntilItsTimeout) {
  using namespace std::chrono_literals;
  // Another holder keeps the only slot a moment after the waiter started.
  std::promise<void> held;
  std::thread holder([this, &held] {
    TZinPooledSemaphore other;
    Configure(other, 1);
    other.Acquire();
    held.set_value();
    // Busy with a copy for a while.
    std::this_thread::sleep_for(100ms);
    other.Relinquish();
  });
  // Without this wait the waiter could reach the slot before the other thread and prove nothing
  // about waiting.
  held.get_future().wait();
  TZinPooledSemaphore waiter;
  Configure(waiter, 1);
  // Ten seconds against a hold of about 100 ms leaves room for a slow machine.
  waiter.SetAcquireTimeout(10s);
  EXPECT_NO_THROW(waiter.Acquire());
  holder.join();
  EXPECT_TRUE(waiter.IsAcquired());

  // A slot that stays taken ends the wait with the timeout's own error.
  TZinPooledSemaphore late;
  // The waiter still holds the only slot, so this attempt has to run out of time.
  Configure(late, 1);
  late.SetAcquireTimeout(50ms);
  const auto start = std::chrono::steady_clock::now();
  try {
    late.Acquire();
    ADD_FAILURE() << "acquired a taken pool";
  } catch (const EZinPooledSemaphoreTimeout& e) {
    EXPECT_EQ(e.Message(), "Acquire: Unable to acquire semaphore.");
    EXPECT_STREQ(e.ClassName(), "EZinPooledSemaphoreTimeout");
  }
  // Only the lower bound is checked, since a busy machine may stretch the wait.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  EXPECT_FALSE(late.IsAcquired());
  waiter.Relinquish();
  EXPECT_EQ(LockFilesLeft(), 0);
}

TEST_F(ZinPooledSemaphoreTest, FilesPlantedUnderLockNamesAreNeitherFollowedNorEmptied) {
  const std::string victim = folder_ + "/victim.txt";
  const std::string made_through_link = folder_ + "/made-through-link";
  enum class Plant { kLink, kDanglingLink, kHardLink, kFolder };
  struct Case {
    const char* lock;
    Plant plant;
    bool acquired;
  };
  // SEMFIL0.NET guards the pool and SEMFIL1.NET is its one slot, so blocking either must stop
  // Acquire. A hard link is an ordinary file and is accepted, but locking it must not empty the
  // text it shares with the victim.
  constexpr Case kCases[] = {
      {"SEMFIL0.NET", Plant::kLink, false},         {"SEMFIL1.NET", Plant::kLink, false},
      {"SEMFIL1.NET", Plant::kDanglingLink, false}, {"SEMFIL0.NET", Plant::kFolder, false},
      {"SEMFIL1.NET", Plant::kFolder, false},       {"SEMFIL1.NET", Plant::kHardLink, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.lock) + " plant " + std::to_string(static_cast<int>(c.plant)));
    std::ofstream(victim) << "precious";
    const std::string planted = folder_ + "/" + c.lock;
    switch (c.plant) {
      case Plant::kLink:
        fs::create_symlink(victim, planted);
        break;
      case Plant::kDanglingLink:
        fs::create_symlink(made_through_link, planted);
        break;
      case Plant::kHardLink:
        fs::create_hard_link(victim, planted);
        break;
      case Plant::kFolder:
        fs::create_directory(planted);
        break;
    }
    bool acquired = false;
    {
      // The inner block destroys the semaphore before the checks, so whatever its destructor does
      // to the planted file is covered too.
      TZinPooledSemaphore semaphore;
      Configure(semaphore, 1);
      try {
        semaphore.Acquire();
        acquired = true;
      } catch (const EZinPooledSemaphoreError&) {
        // A refused lock file leaves the pool or its slot unavailable.
      }
      // Giving up the slot on the way out locks the pool once more.
    }
    EXPECT_EQ(acquired, c.acquired);
    std::ostringstream content;
    content << std::ifstream(victim).rdbuf();
    EXPECT_EQ(content.str(), "precious");
    // Opening a dangling link with permission to create would make its target, and this file would
    // then exist.
    EXPECT_FALSE(fs::exists(made_through_link));
    // Removes a link without following it, and copes with a folder or with a name that is already
    // gone.
    fs::remove_all(planted);
    fs::remove(victim);
  }
}

TEST(ZinPooledSemaphoreProcessTest, TheImageStoreSemaphoreBelongsToTheMainThread) {
  TZinPooledSemaphore* semaphore = ImageStoreSemaphore();
  ASSERT_NE(semaphore, nullptr);
  EXPECT_EQ(semaphore->PoolLimit(), 1);
  EXPECT_EQ(semaphore->AcquireTimeout(), kImageStoreAcquireTimeout);
  EXPECT_EQ(semaphore, ImageStoreSemaphore());
  // Starts as the main thread's pointer, so the null seen below must come from the call in the
  // other thread. The join makes reading it afterwards free of a race.
  TZinPooledSemaphore* seen = semaphore;
  std::thread([&seen] { seen = ImageStoreSemaphore(); }).join();
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace zin
