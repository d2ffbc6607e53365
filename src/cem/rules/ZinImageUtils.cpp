/*
 * Takes image and document files into a folder tree under one of two roots and returns the names
 * that records keep for them. AssignImageFile decides whether a file is only recorded, copied or
 * moved; a copy or move then takes the write lock, asks the path generator for a subfolder, picks
 * a free name there and writes a new file. Stored names use backslashes and disk paths use
 * slashes, with DiskPathOf and StoredNameOf converting between them. Originals are not deleted on
 * the way: they are queued, and DeleteFilesAfterSave works through such a list.
 */
#include "cem/rules/ZinImageUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinPooledSemaphore.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLockMessage =
    "Could not lock file for copy, please ensure that the default image path is configured to a "
    "legal path in setup.";
constexpr const char* kNoImageFolderMessage =
    "The default image path was not found, and could not be automatically created.  Please check "
    "that the default image path is configured to a legal path in setup and that you have "
    "appropriate network rights to create the path if it does not exist.";
constexpr const char* kCancelledMessage =
    "The function prompted the user for the location of the application, but the user cancelled "
    "the request.";

// Error numbers as the messages of the store name them.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNotEnoughMemory = 8;
constexpr int kSharingViolation = 32;

// The same errno means different things on each side. ENOENT on the source gives 2, the file
// itself is missing; ENOENT while creating the target gives 3, because creating a file reports it
// only when a folder on the way is missing.
int StoreErrorOf(int error, bool source_side) {
  switch (error) {
    case ENOENT:
      return source_side ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessDenied;
    case ENOMEM:
      return kNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    default:
      return error;
  }
}

// The file-name part of a name with either separator.
std::string NamePartOf(const std::string& name) {
  const auto slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The folder part is cut off first, so a dot in a folder name is not taken for an extension:
// "a.b/c" gives an empty text. Otherwise the last dot counts and is kept, so "a.tar.gz" gives
// ".gz".
std::string ExtensionOf(const std::string& name) {
  const std::string file = NamePartOf(name);
  const auto dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string StemOf(const std::string& name) {
  const std::string file = NamePartOf(name);
  return file.substr(0, file.size() - ExtensionOf(file).size());
}

// An empty text counts as all digits, so callers that need a number must test for emptiness
// themselves, as GetNewDocumentName does.
bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An empty prefix matches nothing, unlike the usual meaning. This keeps a root that is not set
// from appearing to hold every file.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

// The disk name of a name that is either full or relative to the root.
std::string OnDisk(const std::string& root, const std::string& name) {
  // A relative name passes through DiskPathOf, which throws when one of its parts is "..". A full
  // name is used as it stands.
  return TZinImageUtils::IsRelativePath(name) ? root + TZinImageUtils::DiskPathOf(name) : name;
}

// The side is kept along with the errno because StoreErrorOf needs both to choose the message.
struct CopyFailure {
  int error = 0;
  bool source_side = false;
};

// Copies into a file that must not exist yet, with read and write rights
// only; a partly written target is removed.
std::optional<CopyFailure> CopyNew(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return CopyFailure{errno, true};
  // O_EXCL makes the open fail when the name already exists, so a file that is there is never
  // overwritten, even if it appeared after the name was chosen.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    // Saved before the close below, which may change errno.
    const int error = errno;
    ::close(in);
    return CopyFailure{error, false};
  }
  std::array<char, 65536> buffer{};
  std::optional<CopyFailure> failure;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = CopyFailure{errno, true};
      break;
    }
    // A write may accept fewer bytes than offered. With 65536 bytes read and 40000 written, the
    // next round offers the remaining 25536; an interrupted write adds nothing and is tried again.
    ssize_t done = 0;
    while (done < got && !failure) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno != EINTR) failure = CopyFailure{errno, false};
      if (put > 0) done += put;
    }
    if (failure) break;
  }
  ::close(in);
  // Some file systems report a failed write only on close, so its result counts as part of the
  // copy. An earlier failure is kept, being the cause.
  if (::close(out) != 0 && !failure) failure = CopyFailure{errno, false};
  // Reached only when this call created the target itself, so the removal cannot hit a file that
  // was there before.
  if (failure) ::unlink(target.c_str());
  return failure;
}

// The message of a failed delete or move ("delete the file X", "move the
// file X to Y"); the texts are the store's own, whichever operation failed.
std::string FileFailureMessage(int code, const std::string& action,
                               const std::string& other_error) {
  const char* tail = ". Please ensure you have sufficient rights on the target directory.";
  switch (code) {
    case kFileNotFound:
      return "File not found error occurred when trying to " + action + tail;
    case kPathNotFound:
      return "Path not found error occurred when trying to " + action + tail;
    case kAccessDenied:
      return "Access Denied when trying to " + action + tail;
    case kNotEnoughMemory:
      return "Not enough memory error occurred when trying to " + action + tail;
    case kSharingViolation:
      return "A sharing violation occurred when trying to " + action + tail;
    default:
      return other_error + tail;
  }
}

std::string DeleteFailureMessage(int code, const std::string& file) {
  return FileFailureMessage(
      code, "delete the file " + file,
      fmt::format("An error, Error Number {}, occurred when trying to delete the file {}", code,
                  file));
}

std::string MoveFailureMessage(int code, const std::string& source, const std::string& target) {
  const std::string files = source + " to " + target;
  return FileFailureMessage(code, "move the file " + files,
                            fmt::format("An error {} occurred moving the file {}", code, files));
}

// Whether something of that name is in the way (a dangling link too); any
// answer but "nothing there" (a name too long for the file system) is the
// store's own failure to move the file there.
bool NameTaken(const std::string& source, const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) return true;
  if (errno == ENOENT) return false;
  throw EZinImageStoreError(MoveFailureMessage(StoreErrorOf(errno, false), source, target));
}

// Stored names are one line each wherever they are listed, traced or
// exported; a line break would split one into two.
void RefuseLineBreaks(const std::string& name) {
  if (name.find_first_of("\r\n") == std::string::npos) return;
  throw EZinImageStoreError("The file name \"" + name + "\" contains a line break and is refused.");
}

std::optional<std::string> RealPathOf(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// Refuses a folder under the root whose real path leaves the root's real
// path, as a symbolic link inside the root would have it. Of a folder not
// made yet its nearest existing parent is checked, so that nothing is made
// outside the root either. A root not made yet holds no links.
void RefuseFolderOutsideRoot(const std::string& root, const std::string& folder) {
  // Climbs from the folder to the nearest parent that resolves. With root "/img/" and folder
  // "/img/a/b/" where only "/img/a" exists, the first try fails, the name is cut to "/img/a/", and
  // that real path is compared with the root's.
  const std::optional<std::string> real_root = RealPathOf(root);
  if (!real_root) return;
  std::string existing = folder;
  std::optional<std::string> real;
  while (!(real = RealPathOf(existing))) {
    while (!existing.empty() && existing.back() == '/') existing.pop_back();
    const auto slash = existing.rfind('/');
    // The climb has passed above the root. For root "/img/", of 5 characters, "/img" has its last
    // slash at 0, and 0 + 1 < 5 ends the search.
    if (slash == std::string::npos || slash + 1 < root.size()) return;
    existing.erase(slash + 1);
  }
  // The added slash keeps a sibling such as "/img2" from passing as a folder inside "/img".
  if (*real == *real_root || StartsWith(*real, *real_root + "/")) return;
  throw EZinImageStoreError("The folder \"" + folder +
                            "\" leads out of the image folder and is refused.");
}

// Makes the folder of new files under the root, refusing one that leads out.
void MakeFolderInRoot(const std::string& root, const std::string& folder,
                      const std::string& failure_message) {
  RefuseFolderOutsideRoot(root, folder);
  if (!zin::ForceDirectoryPath(folder)) throw EZinImageStoreError(failure_message);
  // The check before the creation may have seen only an existing parent. Now that the whole folder
  // exists, its own real path is compared.
  RefuseFolderOutsideRoot(root, folder);
}

// Enter and Leave lines of an operation; Leave only on a normal end.
class OperationTrace {
 public:
  explicit OperationTrace(const char* name) : name_(name) {
    zin::DebugTraceFmt(0, "TZinImageUtils.{}() - Enter", name_);
  }
  void Leave() const { zin::DebugTraceFmt(0, "TZinImageUtils.{}() - Leave", name_); }

 private:
  const char* name_;
};

}  // namespace

// Goes through the whole list even after a failure, so one stubborn file does not keep the others
// from being deleted. Only the first failure of an entry with ReportFailure set is kept, and it is
// raised after the loop.
void DeleteFilesAfterSave(const std::vector<TZinFileDeletion>& files) {
  std::optional<std::string> first_failure;
  for (const TZinFileDeletion& file : files) {
    // Nothing between the unlink and the use of errno on the next line may make a system call, or
    // the message would name the wrong error.
    if (::unlink(file.FileName.c_str()) == 0 || !file.ReportFailure || first_failure) continue;
    first_failure = DeleteFailureMessage(StoreErrorOf(errno, true), file.FileName);
  }
  if (first_failure) throw EZinImageStoreError(*first_failure);
}

// Both roots end in a separator because paths are made by plain concatenation, and so that a
// prefix test for "/img/" does not match "/img2/5.jpg".
TZinImageUtils::TZinImageUtils(std::string default_image_path, std::string secured_image_path)
    : FDefaultImagePath(std::move(default_image_path)),
      FSecuredImagePath(std::move(secured_image_path)),
      FImageRelativeFilePathGenerator(std::make_unique<TZinImageRelativeFilePathGenerator>()) {
  // An empty root stays empty so that it is refused, not taken for "/".
  if (!FDefaultImagePath.empty()) zin::AddTrailingBackslash(FDefaultImagePath);
  if (!FSecuredImagePath.empty()) zin::AddTrailingBackslash(FSecuredImagePath);
}

TZinImageUtils::~TZinImageUtils() = default;

void TZinImageUtils::SetImageRelativeFilePathGenerator(
    std::unique_ptr<TZinImageRelativeFilePathGenerator> generator) {
  // A null generator brings back the default one, so the pointer is never null when the copy, move
  // and autosave steps call Execute without a test.
  FImageRelativeFilePathGenerator =
      generator ? std::move(generator) : std::make_unique<TZinImageRelativeFilePathGenerator>();
}

const std::string& TZinImageUtils::CurrentRoot() const {
  return FIsSecure ? FSecuredImagePath : FDefaultImagePath;
}

const std::string& TZinImageUtils::OtherRoot() const {
  return FIsSecure ? FDefaultImagePath : FSecuredImagePath;
}

// The root where the record's present file lies, as opposed to CurrentRoot, where new files go. If
// the record is secure and the flag was just toggled, true != true is false and the default root
// is returned: the old file was stored before the change.
const std::string& TZinImageUtils::StoredRoot() const {
  return FIsSecure != FSecureFlagToggled ? FSecuredImagePath : FDefaultImagePath;
}

// The empty root is tested first, so it is refused without trying to make a folder. Copies and
// moves call this before taking the lock, which uses the root as its pool folder.
void TZinImageUtils::EnsureImageFolder() const {
  if (CurrentRoot().empty() || !zin::ForceDirectoryPath(CurrentRoot())) {
    throw EZinImageStoreError(kNoImageFolderMessage);
  }
}

// Runs the body while this process holds the image folder's write lock and returns the body's
// result. Picking a free name and creating the file must happen inside one such call, or two
// writers could settle on the same name.
template <typename Body>
auto TZinImageUtils::UnderWriteLock(bool trace, Body body) {
  zin::TZinPooledSemaphore* semaphore = zin::ImageStoreSemaphore();
  // Off the main thread there is no shared object; a holder of our own
  // still excludes every other writer.
  std::optional<zin::TZinPooledSemaphore> own;
  if (semaphore == nullptr) {
    own.emplace();
    own->SetPoolLimit(1);
    own->SetAcquireTimeout(zin::kImageStoreAcquireTimeout);
    semaphore = &*own;
  }
  // When an outer caller already holds the semaphore, this call neither acquires nor releases it,
  // so nested use does not end the outer lock early.
  const bool taken_here = !semaphore->IsAcquired();
  try {
    if (taken_here) {
      semaphore->SetPoolFolder(CurrentRoot());
      semaphore->Acquire();
      zin::DebugTraceIf(trace, "lock acquired");
    }
  } catch (const zin::EZinPooledSemaphoreTimeout&) {
    // The folder is fine, only busy: say so rather than blame the setup.
    throw zin::EZinPooledSemaphoreError(fmt::format(
        "The image folder {} is in use by another user and did not come free within {:g} "
        "seconds. Please try again.",
        CurrentRoot(), std::chrono::duration<double>(semaphore->AcquireTimeout()).count()));
  } catch (const zin::EZinPooledSemaphoreError&) {
    throw zin::EZinPooledSemaphoreError(kLockMessage);
  }
  // Declared only after the lock was obtained, so a failed acquire releases nothing. From here on
  // the destructor runs on a normal return and on an exception from the body alike. It swallows
  // errors because an exception leaving a destructor would end the process.
  struct Release {
    zin::TZinPooledSemaphore* semaphore;
    bool taken_here;
    bool trace;
    ~Release() {
      if (!taken_here) return;
      try {
        semaphore->Relinquish();
        zin::DebugTraceIf(trace, "lock released");
      } catch (...) {
        // The slot could not be cleared away; ending the process frees it.
      }
    }
  } release{semaphore, taken_here, trace};
  // Only semaphore errors are given the lock message here; a store error raised by the body
  // reaches the caller unchanged.
  try {
    return body();
  } catch (const zin::EZinPooledSemaphoreError&) {
    throw zin::EZinPooledSemaphoreError(kLockMessage);
  }
}

void TZinImageUtils::DoFileExists(const std::string& folder, const std::string& file_name) {
  if (FOnFileExists) FOnFileExists(this, folder + file_name);
}

// Unlike the copy operations, there is no source file: the caller's writer is handed the full path
// and the format and produces the file itself. The returned name is relative to the current root,
// with backslashes.
std::string TZinImageUtils::AutosaveImage(const TZinImageWriter& write, TZinImgFileFormat format) {
  const OperationTrace trace("AutosaveImage");
  std::string result = UnderWriteLock(true, [&] {
    const std::string relative = StoredNameOf(FImageRelativeFilePathGenerator->Execute());
    RefuseLineBreaks(relative);
    const std::string folder = CurrentRoot() + DiskPathOf(relative);
    MakeFolderInRoot(CurrentRoot(), folder, kNoImageFolderMessage);
    const std::string name = GetNewFileName(folder, format);
    zin::DebugTraceFmt(0, "NewFileName: {}", name);
    zin::DebugTraceFmt(0, "RelativeNewDir: {}", relative);
    RefuseLineBreaks(relative + name);
    // Set before the writer runs, so after a failed write it already holds the path that was
    // attempted.
    FFullyQualifiedFileNameAfterAutosave = folder + name;
    write(FFullyQualifiedFileNameAfterAutosave, format);
    zin::DebugTraceFmt(0, "File Saved: {}", FFullyQualifiedFileNameAfterAutosave);
    return relative + name;
  });
  trace.Leave();
  return result;
}

// An image must be JPG or BMP and is stored under the fixed extension of its format, so "a.jpeg"
// becomes for example "8.jpg". A document keeps its extension as written, so "a.PDF" becomes
// "8.PDF". In both cases the old stem is dropped for a number.
std::string TZinImageUtils::CopyIntoStore(const std::string& existing_file_name, bool as_image) {
  // Refused before anything is locked or written.
  // A plain value rather than an optional: the optimiser cannot see an
  // optional captured by the lambda below as set, and warns.
  const TZinImgFileFormat format =
      as_image ? ImageFileFormatOf(existing_file_name) : TZinImgFileFormat::ffJpeg;
  EnsureImageFolder();
  return UnderWriteLock(false, [&] {
    const std::string relative = StoredNameOf(FImageRelativeFilePathGenerator->Execute());
    RefuseLineBreaks(relative);
    const std::string folder = CurrentRoot() + DiskPathOf(relative);
    MakeFolderInRoot(CurrentRoot(), folder, kNoImageFolderMessage);
    const std::string name =
        as_image ? GetNewFileName(folder, format) : GetNewDocumentName(folder, existing_file_name);
    RefuseLineBreaks(relative + name);
    const std::string source = OnDisk(CurrentRoot(), existing_file_name);
    if (const auto failure = CopyNew(source, folder + name)) {
      throw EZinImageStoreError(fmt::format("The file {} could not be copied to {}: {}.", source,
                                            folder + name, std::strerror(failure->error)));
    }
    return relative + name;
  });
}

std::string TZinImageUtils::CopyFileAndReturnNewFileName(const std::string& existing_file_name) {
  const OperationTrace trace("CopyFileAndReturnNewFileName");
  std::string result = CopyIntoStore(existing_file_name, true);
  trace.Leave();
  return result;
}

std::string TZinImageUtils::CopyDocumentAndReturnNewDocumentName(
    const std::string& existing_file_name) {
  const OperationTrace trace("CopyDocumentAndReturnNewDocumentName");
  std::string result = CopyIntoStore(existing_file_name, false);
  trace.Leave();
  return result;
}

// In spite of its name this only copies; the original stays, and the caller decides whether to
// queue it for deletion. file_copied turns true, and new_file_name is changed, only after the copy
// has succeeded, so a failure leaves the caller's name as it was.
void TZinImageUtils::MoveFileorDocumentToImageDirectory(const std::string& existing_file_name,
                                                        std::string& new_file_name,
                                                        bool& file_copied, bool& file_was_renamed) {
  const OperationTrace trace("MoveFileorDocumentToImageDirectory");
  file_copied = false;
  file_was_renamed = false;
  // The file keeps its own name in the store.
  RefuseLineBreaks(NamePartOf(existing_file_name));
  EnsureImageFolder();
  UnderWriteLock(false, [&] {
    const std::string generated = FImageRelativeFilePathGenerator->Execute();
    // The generator may return a full path. It is then used and recorded as it is, without the
    // root and without the check that the folder stays inside the root.
    const bool relative = IsRelativePath(generated);
    const std::string recorded_folder = relative ? StoredNameOf(generated) : generated;
    RefuseLineBreaks(recorded_folder);
    std::string folder = relative ? CurrentRoot() + DiskPathOf(recorded_folder) : generated;
    zin::AddTrailingBackslash(folder);
    const std::string not_made = MoveFailureMessage(kPathNotFound, existing_file_name, folder);
    if (relative) {
      MakeFolderInRoot(CurrentRoot(), folder, not_made);
    } else if (!zin::ForceDirectoryPath(folder)) {
      throw EZinImageStoreError(not_made);
    }
    std::string name = NamePartOf(existing_file_name);
    if (NameTaken(existing_file_name, folder + name)) {
      std::string stem = StemOf(name);
      const std::string extension = ExtensionOf(name);
      // Drops an earlier counter so that they do not pile up: if "scan(2).jpg" is taken, the stem
      // becomes "scan" and "scan(1).jpg", "scan(2).jpg" and so on are tried. The first "("
      // decides, so in "a(b)(2)" the inner text "b)(2" is not all digits and the next name is
      // "a(b)(2)(1)".
      const auto open = stem.find('(');
      if (!stem.empty() && stem.back() == ')' && open != std::string::npos &&
          AllDigits(std::string_view(stem).substr(open + 1, stem.size() - open - 2))) {
        stem.erase(open);
      }
      for (int n = 1;; ++n) {
        name = stem + "(" + std::to_string(n) + ")" + extension;
        if (!NameTaken(existing_file_name, folder + name)) break;
      }
      file_was_renamed = true;
    }
    const std::string source = OnDisk(CurrentRoot(), existing_file_name);
    if (const auto failure = CopyNew(source, folder + name)) {
      throw EZinImageStoreError(MoveFailureMessage(
          StoreErrorOf(failure->error, failure->source_side), source, folder + name));
    }
    file_copied = true;
    new_file_name = recorded_folder + name;
  });
  trace.Leave();
}

std::string TZinImageUtils::GetNewFileName(const std::string& dir_path, TZinImgFileFormat format) {
  const OperationTrace trace("GetNewFileName");
  // The made-up name only lends its extension; its stem is never used.
  std::string result =
      GetNewDocumentName(dir_path, format == TZinImgFileFormat::ffBmp ? "x.bmp" : "x.jpg");
  trace.Leave();
  return result;
}

// Numbers files one above the largest number with the same extension. In a folder with 3.jpg,
// 12.JPG and 40.bmp, a jpg gets 13.jpg; gaps are not filled, and an empty folder starts at 1. The
// file is not created here, so the caller must still hold the write lock when it creates it.
std::string TZinImageUtils::GetNewDocumentName(const std::string& dir_path,
                                               const std::string& old_file_name) {
  const OperationTrace trace("GetNewDocumentName");
  const std::string extension = ExtensionOf(old_file_name);
  // Compared in upper case, so ".jpg" and ".JPG" share one series of numbers, while the new name
  // keeps the case it was asked for.
  const std::string wanted = rtl::UpperCase(extension);
  unsigned long long largest = 0;
  std::error_code error;
  // Stepped with an error code: a range loop would throw from the step.
  for (fs::directory_iterator it(dir_path, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error)) continue;
    const fs::directory_entry& entry = *it;
    const std::string file = entry.path().filename().string();
    if (rtl::UpperCase(ExtensionOf(file)) != wanted) continue;
    const std::string stem = StemOf(file);
    // Longer runs of digits are no number this store wrote.
    if (stem.empty() || stem.size() > 18 || !AllDigits(stem)) continue;
    // At most 18 digits get here, which fit the type, so neither the conversion nor the later + 1
    // can overflow. Leading zeros do not matter: "007" counts as 7.
    largest = std::max(largest, std::stoull(stem));
  }
  std::string result = std::to_string(largest + 1) + extension;
  trace.Leave();
  return result;
}

// Decides what the record will store for a chosen file, and whether the file must first be brought
// into the current root. file_was_renamed is written only when a file is really taken in;
// otherwise the caller's value stays.
void TZinImageUtils::AssignImageFile(const std::string& old_file_name, std::string& new_file_name,
                                     TZINCopyMode mode, bool& file_was_renamed) {
  const bool old_relative = IsRelativePath(old_file_name);
  // A relative name already lies in the store, so copying or moving it would only make a
  // duplicate. After a toggle of the secure flag it must still change roots, so the mode is then
  // kept.
  if (old_relative && (mode == TZINCopyMode::cmCopy || mode == TZINCopyMode::cmMove) &&
      !FSecureFlagToggled) {
    mode = TZINCopyMode::cmLeaveButUseRelativePath;
  }
  const std::string old_name =
      old_relative ? StoredRoot() + DiskPathOf(old_file_name) : old_file_name;
  const std::string relative = FileNameWithoutDefaultImagePath(old_name);
  // Any one reason is enough: the name check is switched off, the name differs from the recorded
  // one, the secure flag was toggled, or the file is not under the current root while the roots
  // differ. Separators are evened out first: with root "/img/", the old "/img/a/3.jpg" gives
  // "a\3.jpg", which equals a recorded "a/3.jpg".
  const bool needs_taking_in =
      !FDoCheckFileNamesHaveChanged ||
      relative != (IsRelativePath(new_file_name) ? StoredNameOf(new_file_name) : new_file_name) ||
      FSecureFlagToggled || (RootsDiffer() && !Contains(old_name, CurrentRoot()));
  // With one root for both kinds, a file already in it is never in "the
  // other root": it may be another record's file and must stay.
  const bool in_other_root = RootsDiffer() && StartsWith(old_name, OtherRoot());

  switch (mode) {
    case TZINCopyMode::cmLeaveButUseRelativePath:
      RefuseLineBreaks(relative);
      new_file_name = relative;
      break;
    case TZINCopyMode::cmLeave:
      RefuseLineBreaks(old_name);
      new_file_name = old_name;
      break;
    case TZINCopyMode::cmMove:
      if (needs_taking_in) {
        bool copied = false;
        MoveFileorDocumentToImageDirectory(old_name, new_file_name, copied, file_was_renamed);
        // An original under the current root may belong to the store already and is kept; one from
        // elsewhere or from the other root is queued. It is not deleted here, so it still exists
        // if the save does not go through.
        bool delete_original = !Contains(old_name, CurrentRoot());
        if (in_other_root) delete_original = true;
        if (copied && delete_original) FFilesToDeleteAfterSave.push_back({old_name, false});
      }
      break;
    case TZINCopyMode::cmCopy:
      if (needs_taking_in) {
        new_file_name = IsImage(old_name) ? CopyFileAndReturnNewFileName(old_name)
                                          : CopyDocumentAndReturnNewDocumentName(old_name);
        // A copy is always given a number as its name, so it counts as renamed.
        file_was_renamed = true;
        // A copy normally leaves its original alone. Only one left behind in the other root is
        // queued, and with true, so that a failure to delete it is reported, unlike after a move.
        if (in_other_root) FFilesToDeleteAfterSave.push_back({old_name, true});
      }
      break;
  }
}

std::string TZinImageUtils::FileNameWithoutDefaultImagePath(const std::string& file_name) const {
  // Shortens only names under the stored root: with root "/img/", "/img/a/5.jpg" becomes
  // "a\5.jpg". Any other name comes back unchanged, separators included.
  if (!StartsWith(file_name, StoredRoot())) return file_name;
  return StoredNameOf(file_name.substr(StoredRoot().size()));
}

bool TZinImageUtils::IsImage(const std::string& existing_file_name) {
  const std::string extension = rtl::UpperCase(ExtensionOf(existing_file_name));
  return extension == ".JPG" || extension == ".BMP";
}

// Refuses by extension in any case ("run.sh" matches ".SH") or by an execute bit of any class. The
// bits count for regular files only, since folders normally carry them too; if the file cannot be
// examined, the extension alone decides.
void TZinImageUtils::ValidateAttachmentType(const std::string& existing_file_name) {
  static const std::array<std::string, 6> kPrograms = {".EXE", ".BAT", ".COM",
                                                       ".CMD", ".SH",  ".DESKTOP"};
  const std::string extension = rtl::UpperCase(ExtensionOf(existing_file_name));
  bool refused = std::find(kPrograms.begin(), kPrograms.end(), extension) != kPrograms.end();
  struct stat info {};
  if (::stat(existing_file_name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
    refused = true;
  }
  if (refused)
    throw EZinImageStoreError("For security reasons, executable files may not be attached");
}

bool TZinImageUtils::IsValidImageFolder(const std::string& image_folder) {
  // A share or a drive path elsewhere is an absolute path here.
  return !image_folder.empty() && image_folder[0] == '/' && zin::IsDirectory(image_folder);
}

// Drive names such as "C:\x", share names beginning with two backslashes and names beginning with
// "/" are full; everything else, the empty name included, is relative.
bool TZinImageUtils::IsRelativePath(const std::string& file_name) {
  if (file_name.size() >= 2 && file_name[1] == ':') return false;
  if (file_name.rfind("\\\\", 0) == 0) return false;
  return file_name.empty() || file_name[0] != '/';
}

std::string TZinImageUtils::DiskPathOf(const std::string& stored_name) {
  std::string disk = stored_name;
  std::replace(disk.begin(), disk.end(), '\\', '/');
  std::size_t start = 0;
  // Checks each part between slashes, using <= so that the text after the last slash is looked at
  // too. "a\..\b" has the parts "a", ".." and "b" and is refused, while "a..b" is a single part
  // and passes.
  while (start <= disk.size()) {
    const auto end = std::min(disk.find('/', start), disk.size());
    if (disk.compare(start, end - start, "..") == 0 && end - start == 2) {
      throw EZinImageStoreError("The file name \"" + stored_name +
                                "\" leads out of the image folder and is refused.");
    }
    start = end + 1;
  }
  return disk;
}

std::string TZinImageUtils::StoredNameOf(const std::string& relative_name) {
  std::string stored = relative_name;
  std::replace(stored.begin(), stored.end(), '/', '\\');
  return stored;
}

// Throws for anything but these extensions, which is why CopyIntoStore calls it before taking the
// lock: an unsupported image leaves no trace in the store.
TZinImgFileFormat TZinImageUtils::ImageFileFormatOf(const std::string& file_name) {
  const std::string extension = ExtensionOf(file_name);
  const std::string upper = rtl::UpperCase(extension);
  if (upper == ".BMP") return TZinImgFileFormat::ffBmp;
  if (upper == ".JPG" || upper == ".JPEG") return TZinImgFileFormat::ffJpeg;
  throw EZinImageStoreError(
      "Cannot use image with this file extension, only JPG and BMP are supported.  File "
      "extension: " +
      extension);
}

}  // namespace cem
