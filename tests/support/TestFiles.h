// Whole-file reads and writes for tests. Header only, so that test programs
// that do not link test_support can use it too; the functions keep no state.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

// The file's bytes, unchanged. Throws std::runtime_error naming the file when
// it cannot be opened.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's bytes, or an empty text when there is no such file: for files
// that the code under test may rightly leave unwritten. Throws as ReadFile
// does when the file exists but cannot be opened.
inline std::string ReadFileOrEmpty(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return {};
  return ReadFile(path);
}

// Makes `text` the whole content of the file, byte for byte; the folder must
// exist. Throws std::runtime_error naming the file when it cannot be written.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace testsupport
