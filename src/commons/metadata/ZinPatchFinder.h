// The patch finder: is there a newer build of this program, and where is the
// patch that upgrades this build.
//
// The update server keeps one revisions file per program ("<program>revs.ini",
// INI text): section "REVISIONS" holds "LatestRevision" and one line per
// patchable build (build = patch address, ascending); section "upgradehash"
// the SHA-1 of each build's upgrade password; section "patchhash" the
// SHA-256 of each build's patch, against which a downloaded patch is checked
// before it is saved. The module downloads the file, compares builds
// (a.b.c.d as a*10^9 + b*10^6 + c*10^3 + d), downloads the patch (with resume
// in the default variant) and saves it in the suite's updates folder. A
// downloaded patch is never run here.
//
// One module per check, used from one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commons/metadata/ZinINetHttp.h"
#include "rtl/Exceptions.h"

namespace meta {

class EPatchFinerError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EPatchFinerError"; }
};

class ENoDownloadAvailable : public EPatchFinerError {
 public:
  using EPatchFinerError::EPatchFinerError;
  const char* ClassName() const noexcept override { return "ENoDownloadAvailable"; }
};

class EZinUpdatePasswordException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinUpdatePasswordException"; }
};

// The update host and the maker's web-site root (both settings).
struct PatchFinderSettings {
  std::string update_host = "https://updates.kestal.invalid/";
  std::string web_site_root = "https://www.kestal.invalid/";
};
const PatchFinderSettings& GetPatchFinderSettings();
void SetPatchFinderSettings(PatchFinderSettings settings);

// A build a.b.c.d as one number; raises rtl::EConvertError for any other text.
std::int64_t BuildNumber(const std::string& build);

class TZINPatchFinderDataModule {
 public:
  TZINPatchFinderDataModule();
  virtual ~TZINPatchFinderDataModule();
  TZINPatchFinderDataModule(const TZINPatchFinderDataModule&) = delete;
  TZINPatchFinderDataModule& operator=(const TZINPatchFinderDataModule&) = delete;

  std::string PatchURL;
  std::string ProductID;
  std::string DownloadFilePath;
  void SetCancel(bool cancel);
  bool Cancel() const { return cancel_; }
  void SetOnDownloadProgress(TOnDownloadProgress handler) { on_progress_ = std::move(handler); }
  void SetOnResumeContinue(std::function<void(bool& go_on)> handler) { on_resume_continue_ = std::move(handler); }
  // The running program's build (four parts); tests give their own.
  const std::string& CurrentBuild() const { return current_build_; }
  void SetCurrentBuild(std::string build) { current_build_ = std::move(build); }
  const std::string& LatestBuild() const { return latest_build_; }
  const std::string& RequestAddress() const { return request_address_; }

  // Fetches `url` into `local_file`; rtl::EAbort after a cancel.
  virtual void Download(const std::string& url, const std::string& local_file);

  // The folder of this program and build (UserAppVersionFolder) and its files.
  static std::string VersionFolder();
  std::string LocalRevisionsFile() const;
  // The update server's base address (ending in "/").
  static std::string ServerAddress();
  static std::string DefaultServerAddress();

  // Deletes the old local revisions file and patch, sets ProductID and
  // PatchURL, then NeedToUpdate. Returns the patch file name to download to.
  std::string PrepareUpdateCheck(bool& result, std::string& curr_ver, std::string& new_ver);
  void NeedToUpdate(bool& result, std::string& curr_ver, std::string& new_ver);
  void DownloadPatchInfo();
  // See the header comment; raises ENoDownloadAvailable as the revisions say.
  bool CheckRevisions(bool show_no_update_message);
  void DownloadThePatch(const std::string& http_path, const std::string& local_file);
  // Checks the downloaded patch against the latest build's "patchhash" and
  // copies it to the suite's updates folder as "<PROGRAM>-<LATEST>.EXE".
  // Returns the saved file. Raises when the digest is missing or differs (the
  // download is deleted then) or the folder cannot be made.
  std::string SavePatchFile(const std::string& patch_file_name);
  // "sysdba" passes, any name but "upgrade" fails; "upgrade" passes when the
  // password's SHA-1 equals the build's "upgradehash" value. Nothing here
  // grants a database log-in: the answer only tells whether to offer the
  // download.
  bool CheckUpgradeLogin(const std::string& user_name, const std::string& password, bool use_latest_revision);

 protected:
  void ReportProgress(int pct, std::int64_t bytes, std::int64_t total);

  bool cancel_ = false;
  TOnDownloadProgress on_progress_;
  std::function<void(bool& go_on)> on_resume_continue_;
  std::string current_build_;
  std::string latest_build_;
  std::string request_address_;
  std::string request_headers_;
  std::string response_headers_;
  TzinINetHttp* active_http_ = nullptr;

 private:
  bool ValidateAgainst(const std::string& file, const std::string& digest, bool use_latest, std::string& error);
};

// The default variant: resumes a download cut short from 90% of what arrived.
class TZINPatchFinderIndyDataModule : public TZINPatchFinderDataModule {
 public:
  void Download(const std::string& url, const std::string& local_file) override;
  int ResumeCount() const { return resume_count_; }

 private:
  void ResumeDownload(const std::string& url, const std::string& local_file);
  bool resuming_ = false;
  int resume_count_ = 0;
};

// "INET" (any case) in the application INI value Internet/DownloadComponent
// gives the plain module; anything else the resuming one.
std::unique_ptr<TZINPatchFinderDataModule> CreatePatchFinderDataModule();

}  // namespace meta
