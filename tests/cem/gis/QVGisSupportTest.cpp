// The geodatabase write lock when the system refuses the lock: a child
// process whose lock calls fail (a seccomp filter) must see the write
// refused, never carried on unlocked.
#include "cem/gis/QVGisSupport.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace cem {
namespace {

// Makes every open-file-description lock request of this process fail with
// ENOLCK; all other calls pass. Returns false when the filter cannot be set.
bool FailLockRequests() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLKW, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// Runs in the child: exits 0 when the lock of a geodatabase in a fresh
// folder is refused with a clear error; the folder goes again before exit.
void ExitWithLockRefused() {
  std::string folder = (std::filesystem::temp_directory_path() / "gis-lock-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr || !FailLockRequests()) {
    std::fprintf(stderr, "no folder or no seccomp filter");
    std::_Exit(2);
  }
  int code = 1;
  try {
    const TGeodatabaseWriteLock lock(folder + "/oak.gdb");
    std::fprintf(stderr, "locked without the lock");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s", e.what());
    code = 0;
  }
  std::filesystem::remove_all(folder);
  std::_Exit(code);
}

// Regression: a failed lock request left the writer going on unlocked.
TEST(QVGisSupportTest, WriteLockThatCannotBeTakenRefusesTheWrite) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child re-runs only this test
  EXPECT_EXIT(ExitWithLockRefused(), ::testing::ExitedWithCode(0),
              "Cannot lock the geodatabase .*oak\\.gdb for writing");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace cem
