/*
 * Answers where the program, its folders and its arguments are, and starts external programs, from
 * one process-wide set of overrides or, where a member is unset, from Linux itself. Folder queries
 * pass through OverrideOr, which looks at the override under the mutex and runs the system lookup
 * only after releasing it. That order matters because lookups build on other public queries: the
 * machine folder asks for the user folder, which may ask for the temporary folder, and each of
 * them locks the same mutex. An override of one folder therefore also moves the folders derived
 * from it.
 */
#include "commons/utils/PlatformEnvironment.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "rtl/Exceptions.h"

extern char** environ;

namespace zin {
namespace {

// A function-local static is built on first use, so queries made while other static objects are
// still being constructed find a working mutex.
std::mutex& OverridesMutex() {
  static std::mutex mutex;
  return mutex;
}

PlatformOverrides& CurrentOverrides() {
  static PlatformOverrides overrides;
  return overrides;
}

// The size check keeps the root folder: "/a//" becomes "/a", but "/" stays "/".
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An absolute path from the environment variable, or empty.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // A relative value counts as unset, so no folder depends on the current directory.
  if (value == nullptr || value[0] != '/') return {};
  return StripTrailingSlashes(value);
}

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  // Without a usable HOME the password database decides, looked up by effective user, so the
  // folder belongs to the user whose rights the process has.
  if (const passwd* entry = ::getpwuid(::geteuid());
      entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
    return StripTrailingSlashes(entry->pw_dir);
  }
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string XdgConfigHome() {
  std::string folder = AbsoluteEnv("XDG_CONFIG_HOME");
  if (!folder.empty()) return folder;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.config";
}

std::string XdgDataHome() {
  std::string folder = AbsoluteEnv("XDG_DATA_HOME");
  if (!folder.empty()) return folder;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

std::string XdgStateHome() {
  std::string folder = AbsoluteEnv("XDG_STATE_HOME");
  if (!folder.empty()) return folder;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state";
}

// The member pointer picks which override to look at. An override that is set but empty still wins
// and is returned as empty; only an unset one leads to system_answer.
std::string OverrideOr(std::optional<std::string> PlatformOverrides::*member,
                       const std::function<std::string()>& system_answer) {
  {
    // The inner block ends the lock before system_answer runs. The mutex is not recursive, so an
    // answer that calls another query, as MachineFolder does with UserAppData, would deadlock if
    // it were still held.
    std::lock_guard lock(OverridesMutex());
    const auto& value = CurrentOverrides().*member;
    if (value) return StripTrailingSlashes(*value);
  }
  return system_answer();
}

int SpawnAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) throw rtl::EOSError("No program to start");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings in argv, which outlive the call. The cast is needed because
  // posix_spawnp takes char* const[], and the null pointer added below marks the end of the array.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno, hence the test of the result
  // itself.
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    throw rtl::EOSError("Unable to start " + argv[0] + ": " + std::strerror(error) + "[" +
                        std::to_string(error) + "]");
  }
  int status = 0;
  // A signal handled by this process can interrupt the wait; EINTR means the child has not been
  // collected yet, so the wait is repeated.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      // Saved first, because building the message may change errno.
      const int wait_error = errno;
      throw rtl::EOSError("Unable to wait for " + argv[0] + ": " + std::strerror(wait_error));
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by a signal is reported the way shells do it: SIGKILL (9) gives 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

std::string PlatformEnvironment::ProgramPath() {
  {
    std::lock_guard lock(OverridesMutex());
    if (CurrentOverrides().program_path) return *CurrentOverrides().program_path;
  }
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return {};
  // readlink writes no terminating zero, so the returned length alone marks the end of the path.
  buffer.resize(static_cast<size_t>(length));
  return buffer;
}

std::vector<std::string> PlatformEnvironment::Arguments() {
  {
    std::lock_guard lock(OverridesMutex());
    if (CurrentOverrides().arguments) return *CurrentOverrides().arguments;
  }
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  // Each argument ends with a zero byte, and an empty one shows as two zeros in a row and is kept:
  // "app\0-x\0\0b\0" yields "app", "-x", "" and "b", and dropping the first leaves three.
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program itself
  return arguments;
}

std::string PlatformEnvironment::CommonAppData() {
  return OverrideOr(&PlatformOverrides::common_app_data, [] { return XdgDataHome(); });
}

std::string PlatformEnvironment::UserAppData() {
  return OverrideOr(&PlatformOverrides::user_app_data, [] {
    std::string folder = XdgConfigHome();
    // Without any home folder the per-user files go to the temporary folder.
    return folder.empty() ? TempFolder() : folder;
  });
}

std::string PlatformEnvironment::MachineFolder() {
  return OverrideOr(&PlatformOverrides::machine_folder, [] {
    const std::string config = UserAppData();
    return config.empty() ? std::string() : config + "/kestal/machine";
  });
}

std::string PlatformEnvironment::CommonDocuments() {
  return OverrideOr(&PlatformOverrides::common_documents, [] { return XdgDataHome(); });
}

std::string PlatformEnvironment::UserState() {
  return OverrideOr(&PlatformOverrides::user_state, [] {
    std::string folder = XdgStateHome();
    // Without any home folder the per-user files go to the temporary folder.
    return folder.empty() ? TempFolder() : folder;
  });
}

std::string PlatformEnvironment::TempFolder() {
  return OverrideOr(&PlatformOverrides::temp_folder, [] {
    std::string folder = AbsoluteEnv("TMPDIR");
    struct stat info {};
    // A TMPDIR that does not name an existing folder is passed over in favour of "/tmp".
    if (!folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return folder;
    }
    return std::string("/tmp");
  });
}

std::string PlatformEnvironment::ProgramDataFolder() {
  return OverrideOr(&PlatformOverrides::program_data, [] {
    const std::string program = ProgramPath();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return std::string();
    const std::string folder = program.substr(0, slash);
    // Installed: "<prefix>/bin/<program>" beside "<prefix>/share/kestal".
    const size_t parent = folder.rfind('/');
    // For "/usr/bin/app" the folder is "/usr/bin", its last part is "bin", and "/usr/share/kestal"
    // is returned if it exists; otherwise the result is "/usr/bin".
    if (parent != std::string::npos && folder.compare(parent + 1, std::string::npos, "bin") == 0) {
      const std::string shared = folder.substr(0, parent) + "/share/kestal";
      if (IsFolder(shared)) return shared;
    }
    // The folder is empty only for a program directly in the root, such as "/app".
    return folder.empty() ? std::string("/") : folder;
  });
}

int PlatformEnvironment::RunProgram(const std::vector<std::string>& argv) {
  ProgramRunner runner;
  {
    std::lock_guard lock(OverridesMutex());
    // The runner is copied so that it runs without the lock: it may query this class itself, and a
    // long-running program blocks no other thread.
    runner = CurrentOverrides().run_program;
  }
  return runner ? runner(argv) : SpawnAndWait(argv);
}

PlatformOverrides PlatformEnvironment::Overrides() {
  std::lock_guard lock(OverridesMutex());
  return CurrentOverrides();
}

// Replaces the whole set, with no merging: members unset in the new set go back to the system's
// answers.
void PlatformEnvironment::SetOverrides(PlatformOverrides overrides) {
  std::lock_guard lock(OverridesMutex());
  CurrentOverrides() = std::move(overrides);
}

// The previous set is saved in the initializer, before the body installs the new one. Nested
// scopes must end in reverse order, or an outer set is restored too early.
ScopedPlatformOverrides::ScopedPlatformOverrides(PlatformOverrides overrides)
    : previous_(PlatformEnvironment::Overrides()) {
  PlatformEnvironment::SetOverrides(std::move(overrides));
}

ScopedPlatformOverrides::~ScopedPlatformOverrides() {
  PlatformEnvironment::SetOverrides(std::move(previous_));
}

}  // namespace zin
