// The pooled semaphore: exclusion between holders of one process and of two,
// a killed holder's slot, and the lock files it leaves behind.
#include "commons/utils/ZinPooledSemaphore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace zin {
namespace {

namespace fs = std::filesystem;

class ZinPooledSemaphoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "semXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Configure(TZinPooledSemaphore& semaphore, int limit) {
    semaphore.SetPoolLimit(limit);
    semaphore.SetPoolFolder(folder_ + "\\");
  }

  int LockFilesLeft() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().rfind("SEMFIL", 0) == 0) ++count;
    }
    return count;
  }

  std::string folder_;
};

void ExpectAcquireFails(TZinPooledSemaphore& semaphore) {
  try {
    semaphore.Acquire();
    ADD_FAILURE() << "acquired a taken pool";
  } catch (const EZinPooledSemaphoreError& e) {
    EXPECT_EQ(e.Message(), "Acquire: Unable to acquire semaphore.");
  }
  EXPECT_FALSE(semaphore.IsAcquired());
}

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
  for (TZinPooledSemaphore* s : {&a, &b, &c}) Configure(*s, 2);
  EXPECT_EQ(a.PoolAvailable(), 2);
  a.Acquire();
  EXPECT_EQ(c.PoolAvailable(), 1);
  b.Acquire();
  ExpectAcquireFails(c);
  a.Relinquish();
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
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);

  TZinPooledSemaphore semaphore;
  Configure(semaphore, 1);
  if (ok == 'y') ExpectAcquireFails(semaphore);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(ok, 'y') << "the child could not take the slot";

  // The killed holder's SEMFIL1.NET is still there but holds nothing.
  EXPECT_TRUE(fs::exists(folder_ + "/SEMFIL1.NET"));
  semaphore.Acquire();
  EXPECT_TRUE(semaphore.IsAcquired());
  semaphore.Relinquish();
  EXPECT_EQ(LockFilesLeft(), 0);
}

TEST(ZinPooledSemaphoreProcessTest, TheImageStoreSemaphoreBelongsToTheMainThread) {
  TZinPooledSemaphore* semaphore = ImageStoreSemaphore();
  ASSERT_NE(semaphore, nullptr);
  EXPECT_EQ(semaphore->PoolLimit(), 1);
  EXPECT_EQ(semaphore, ImageStoreSemaphore());
  TZinPooledSemaphore* seen = semaphore;
  std::thread([&seen] { seen = ImageStoreSemaphore(); }).join();
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace zin
