// A temporary folder tree that stands in for every folder of the platform
// layer, so that tests never touch the user's real folders or start a real
// program. Programs the code under test starts are recorded, not run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commons/utils/PlatformEnvironment.h"

namespace zin::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zin-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, without a trailing slash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file (creating its folders) and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = *this / name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every folder of the platform layer inside one scratch folder:
// program "bin/QVWebExp", common data "common", user data "config",
// machine folder "machine", documents "documents", user state "state",
// temporary "tmp".
class PlatformSandbox {
 public:
  explicit PlatformSandbox(std::vector<std::string> arguments = {})
      : guard_(MakeOverrides(std::move(arguments))) {
    for (const char* name : {"bin", "common", "config", "machine", "documents", "state", "tmp"}) {
      std::filesystem::create_directories(root_ / name);
    }
  }

  const ScratchFolder& Root() const { return root_; }
  std::string ProgramFolder() const { return root_ / "bin"; }
  std::string ProgramPath() const { return root_ / "bin/QVWebExp"; }
  // The argument vectors of the programs started so far.
  const std::vector<std::vector<std::string>>& Started() const { return *started_; }
  // The exit code the recorded programs give.
  void SetExitCode(int code) { *exit_code_ = code; }

 private:
  PlatformOverrides MakeOverrides(std::vector<std::string> arguments) {
    PlatformOverrides overrides;
    overrides.program_path = root_ / "bin/QVWebExp";
    overrides.arguments = std::move(arguments);
    overrides.common_app_data = root_ / "common";
    overrides.user_app_data = root_ / "config";
    overrides.machine_folder = root_ / "machine";
    overrides.common_documents = root_ / "documents";
    overrides.user_state = root_ / "state";
    overrides.temp_folder = root_ / "tmp";
    auto started = started_;
    auto exit_code = exit_code_;
    overrides.run_program = [started, exit_code](const std::vector<std::string>& argv) {
      started->push_back(argv);
      return *exit_code;
    };
    return overrides;
  }

  ScratchFolder root_;
  std::shared_ptr<std::vector<std::vector<std::string>>> started_ =
      std::make_shared<std::vector<std::vector<std::string>>>();
  std::shared_ptr<int> exit_code_ = std::make_shared<int>(0);
  ScopedPlatformOverrides guard_;
};

}  // namespace zin::testing
