// The shared image store: takes files that users attach to records into one
// of two roots (ordinary and secured attachments), under a numbered or a
// collision-free name in the folder a generator chooses, and turns stored
// names into names relative to their root.
//
// Stored names use "\" between folders, as every workstation sharing the
// store records them; only the disk access maps it to "/". A relative name
// never leads out of its root ("..", a generator folder climbing out, or a
// folder whose real path lies elsewhere through a symbolic link, is
// refused), and no stored name holds a line break. Every write into a root
// runs under the process's pooled semaphore, whose lock files lie in that
// root, so two workstations never choose the same name; a write waits a
// while for another workstation's to end. Files the store takes no longer needed (the original
// of a move, a file moved between roots) are not deleted here: they are
// listed in FilesToDeleteAfterSave for the owner to delete once the records
// naming the new files are committed. Attachments are written without any
// execute bit.
//
// One object serves one assignment or one autosave on the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"

namespace cem {

enum class TZinImgFileFormat { ffJpeg, ffBmp };

// Told the full name of a file that already exists where a new one goes.
using TZINOnFileExists = std::function<void(rtl::TObject* sender, const std::string& file_name)>;

// Writes the picture to the file of that full name in that format.
using TZinImageWriter = std::function<void(const std::string& file_name, TZinImgFileFormat)>;

class EZinImageStoreError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinImageStoreError"; }
};

// A file to delete once the records are saved. A failure to delete an
// original of a move is of no consequence; a file left in the other root is
// reported.
struct TZinFileDeletion {
  std::string FileName;
  bool ReportFailure = false;
  bool operator==(const TZinFileDeletion&) const = default;
};

// Deletes the files (all of them, even after a failure) and raises the first
// failure that is to be reported.
void DeleteFilesAfterSave(const std::vector<TZinFileDeletion>& files);

class TZinImageUtils : public rtl::TObject {
 public:
  TZinImageUtils(std::string default_image_path, std::string secured_image_path);
  ~TZinImageUtils() override;
  TZinImageUtils(const TZinImageUtils&) = delete;
  TZinImageUtils& operator=(const TZinImageUtils&) = delete;

  const std::string& FullyQualifiedFileNameAfterAutosave() const {
    return FFullyQualifiedFileNameAfterAutosave;
  }
  const TZINOnFileExists& OnFileExists() const { return FOnFileExists; }
  void SetOnFileExists(TZINOnFileExists handler) { FOnFileExists = std::move(handler); }
  bool IsSecure() const { return FIsSecure; }
  void SetIsSecure(bool value) { FIsSecure = value; }
  bool DoCheckFileNamesHaveChanged() const { return FDoCheckFileNamesHaveChanged; }
  void SetDoCheckFileNamesHaveChanged(bool value) { FDoCheckFileNamesHaveChanged = value; }
  bool SecureFlagToggled() const { return FSecureFlagToggled; }
  void SetSecureFlagToggled(bool value) { FSecureFlagToggled = value; }
  TZinImageRelativeFilePathGenerator& ImageRelativeFilePathGenerator() const {
    return *FImageRelativeFilePathGenerator;
  }
  // The store owns the generator; nullptr puts the dated default back.
  void SetImageRelativeFilePathGenerator(
      std::unique_ptr<TZinImageRelativeFilePathGenerator> generator);
  const std::vector<TZinFileDeletion>& FilesToDeleteAfterSave() const {
    return FFilesToDeleteAfterSave;
  }

  virtual void DoFileExists(const std::string& folder, const std::string& file_name);
  // Saves a picture that has no file yet as the next numbered file of the
  // generator's folder; the stored name.
  virtual std::string AutosaveImage(const TZinImageWriter& write, TZinImgFileFormat format);
  virtual std::string CopyFileAndReturnNewFileName(const std::string& existing_file_name);
  virtual std::string CopyDocumentAndReturnNewDocumentName(const std::string& existing_file_name);
  virtual void MoveFileorDocumentToImageDirectory(const std::string& existing_file_name,
                                                  std::string& new_file_name, bool& file_copied,
                                                  bool& file_was_renamed);
  // The next numbered name in the folder (disk path): one more than the
  // largest all-digit name with that extension.
  virtual std::string GetNewFileName(const std::string& dir_path, TZinImgFileFormat format);
  virtual std::string GetNewDocumentName(const std::string& dir_path,
                                         const std::string& old_file_name);

  // Takes an attached file into the store. `new_file_name` holds the name the
  // record has and receives the name to record.
  void AssignImageFile(const std::string& old_file_name, std::string& new_file_name,
                       TZINCopyMode mode, bool& file_was_renamed);
  // The name without its stored root when it begins with it, in stored form;
  // any other name unchanged.
  std::string FileNameWithoutDefaultImagePath(const std::string& file_name) const;

  static bool IsImage(const std::string& existing_file_name);
  // Refuses programs and launchers (by extension, or a file with an execute
  // bit).
  static void ValidateAttachmentType(const std::string& existing_file_name);
  static bool IsValidImageFolder(const std::string& image_folder);
  // Neither a drive ("C:"), a share ("\\server") nor an absolute path.
  static bool IsRelativePath(const std::string& file_name);
  // The disk path of a stored name relative to a root ("\" becomes "/");
  // raises when it would lead out of the root.
  static std::string DiskPathOf(const std::string& stored_name);
  // The stored form of a relative name ("/" becomes "\").
  static std::string StoredNameOf(const std::string& relative_name);
  static TZinImgFileFormat ImageFileFormatOf(const std::string& file_name);

 private:
  const std::string& CurrentRoot() const;
  const std::string& OtherRoot() const;
  const std::string& StoredRoot() const;
  bool RootsDiffer() const { return FDefaultImagePath != FSecuredImagePath; }
  void EnsureImageFolder() const;
  template <typename Body>
  auto UnderWriteLock(bool trace, Body body);
  std::string CopyIntoStore(const std::string& existing_file_name, bool as_image);

  std::string FDefaultImagePath;
  std::string FSecuredImagePath;
  std::string FFullyQualifiedFileNameAfterAutosave;
  TZINOnFileExists FOnFileExists;
  bool FIsSecure = false;
  bool FDoCheckFileNamesHaveChanged = true;
  bool FSecureFlagToggled = false;
  std::unique_ptr<TZinImageRelativeFilePathGenerator> FImageRelativeFilePathGenerator;
  std::vector<TZinFileDeletion> FFilesToDeleteAfterSave;
};

}  // namespace cem
