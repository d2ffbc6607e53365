/*
 * Finds, downloads, checks and stores program updates, and checks the password of the upgrade
 * log-in. PrepareUpdateCheck clears old files and sets PatchURL to the revisions file;
 * NeedToUpdate downloads that file as patch.ini, and CheckRevisions then points PatchURL at the
 * patch itself. DownloadThePatch and SavePatchFile depend on these steps having run in that order.
 * The base module starts a download once, while the Indy module resumes one that stopped short.
 * Both publish the running transfer in active_http_ so that it can be cancelled.
 */
#include "commons/metadata/ZinPatchFinder.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace meta {

namespace {

constexpr const char* kNotSetUp =
    "This application is not setup to allow logins with the upgrade user name. Please use SYSDBA "
    "instead. ";

PatchFinderSettings& Settings() {
  static PatchFinderSettings settings;
  return settings;
}

std::string WithSlash(std::string address) {
  if (!address.ends_with('/')) address += '/';
  return address;
}

bool FileExists(const std::string& path) {
  // The error_code form turns a failing lookup into false instead of an exception.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string ProgramBuild() {
  return zin::GetFileVersionStr(zin::PlatformEnvironment::ProgramPath(), '.', 4);
}

// Creates the folder on demand. Callers append file names directly, so VersionFolder() has to end
// with a separator.
std::string ForceVersionFolder() {
  const std::string folder = TZINPatchFinderDataModule::VersionFolder();
  if (!zin::ForceDirectoryPath(folder))
    throw rtl::Exception("Unable to create " + folder + " directory");
  return folder;
}

// The SHA-256 of a file as lower-case hexadecimal text.
std::string Sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rtl::Exception("Cannot read " + path);
  // The deleter frees the context on the raising paths too.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
    throw rtl::Exception("The SHA-256 digest could not be computed");
  char buffer[65536];
  // The last, partial read reports failure but still delivers bytes, hence the gcount test. A file
  // of 70000 bytes is hashed as 65536 and then 4464 bytes; the next read delivers 0 and ends the
  // loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount()));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  // Each byte gives two digits, the high half first: 0xAF becomes "af". The 32 bytes of a SHA-256
  // digest make 64 characters.
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// The latest build names the saved patch file, and it comes from the update
// server: refuse anything that could leave the updates folder or hide in a
// listing.
void CheckPatchBuildName(const std::string& build) {
  bool safe = !build.empty() && build.find("..") == std::string::npos;
  for (const char c : build)
    safe = safe && c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
  if (!safe)
    throw EPatchFinerError(
        "The revisions file names no usable latest build; the patch was not saved.");
}

// Copies `source` to `target` through a fresh temporary file beside it that
// is renamed into place, so that a link planted at `target` is replaced, not
// followed, and a failure halfway leaves no partial patch under its name.
// Returns false on any failure, the temporary file removed.
bool CopyFileReplacing(const std::string& source, const std::string& target) {
  // With O_NOFOLLOW the open fails when the source is itself a symbolic link, and the copy is
  // refused.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return false;
  struct stat info {};
  std::string temp = target + ".XXXXXX";
  // mkstemp creates with O_EXCL, which never follows a link.
  const int out = ::fstat(in, &info) == 0 ? ::mkstemp(temp.data()) : -1;
  // If fstat or mkstemp failed, the loop and the later steps are skipped, but control still passes
  // the clean-up that closes `in`.
  bool ok = out >= 0;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n <= 0) {
      // Zero is the end of the file and a success; a negative count is a read error.
      ok = n == 0;
      break;
    }
    // A short write counts as a failure and is not continued.
    ok = ::write(out, buffer, static_cast<size_t>(n)) == n;
  }
  // mkstemp made the file owner-only, so the source's permission bits are copied over; the mask
  // leaves out the set-user-ID, set-group-ID and sticky bits.
  ok = ok && ::fchmod(out, info.st_mode & 0777) == 0 && ::fsync(out) == 0;
  if (out >= 0) ok = ::close(out) == 0 && ok;
  ::close(in);
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  // Only when mkstemp succeeded does `temp` name a file of ours.
  if (!ok && out >= 0) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

const PatchFinderSettings& GetPatchFinderSettings() { return Settings(); }
void SetPatchFinderSettings(PatchFinderSettings settings) { Settings() = std::move(settings); }

std::int64_t BuildNumber(const std::string& build) {
  static constexpr std::int64_t kWeights[] = {1000000000, 1000000, 1000, 1};
  std::int64_t number = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The first three parts must end at a dot and the fourth takes all the rest, so in "1.2.3.4.5"
    // the last part is "4.5" and fails the digit test.
    const size_t dot = part < 3 ? build.find('.', start) : std::string::npos;
    if (part < 3 && dot == std::string::npos)
      throw rtl::EConvertError("'" + build + "' is not a valid build number");
    const std::string digits = build.substr(start, part < 3 ? dot - start : std::string::npos);
    // Nine digits at most keep the sum inside 64 bits: the largest first part contributes just
    // under 10^18.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      throw rtl::EConvertError("'" + build + "' is not a valid build number");
    number += std::stoll(digits) * kWeights[part];
    // After the fourth part `dot` is npos and this wraps to 0, but the loop ends before `start` is
    // used again.
    start = dot + 1;
  }
  return number;
}

// ---- TZINPatchFinderDataModule

TZINPatchFinderDataModule::TZINPatchFinderDataModule() : current_build_(ProgramBuild()) {}
TZINPatchFinderDataModule::~TZINPatchFinderDataModule() = default;

void TZINPatchFinderDataModule::SetCancel(bool cancel) {
  // The flag stays set until SetCancel(false), so with no transfer running it takes effect at the
  // first progress report of the next one.
  cancel_ = cancel;
  if (cancel && active_http_ != nullptr) active_http_->CancelDownload();
}

void TZINPatchFinderDataModule::ReportProgress(int pct, std::int64_t bytes, std::int64_t total) {
  if (on_progress_) on_progress_(pct, bytes, total);
  // Tested after the callback, which may itself have called SetCancel.
  if (cancel_ && active_http_ != nullptr) active_http_->CancelDownload();
}

void TZINPatchFinderDataModule::Download(const std::string& url, const std::string& local_file) {
  TzinINetHttp http;
  // Points to a local object, so both ways out must reset it; otherwise SetCancel would reach a
  // destroyed transfer.
  active_http_ = &http;
  http.SetOnDownloadProgress([this](int pct, std::int64_t bytes, std::int64_t total) {
    ReportProgress(pct, bytes, total);
  });
  try {
    http.DownloadFile(url, local_file);
  } catch (...) {
    active_http_ = nullptr;
    throw;
  }
  active_http_ = nullptr;
}

std::string TZINPatchFinderDataModule::VersionFolder() { return zin::UserAppVersionFolder(); }

std::string TZINPatchFinderDataModule::LocalRevisionsFile() const {
  // With ProductID empty and a program named "desk" this gives "deskrevs.ini". PrepareUpdateCheck
  // deletes the file, which makes the next upgrade log-in fetch a new one.
  return VersionFolder() + (ProductID.empty() ? zin::LowerExeBaseName() : ProductID) + "revs.ini";
}

std::string TZINPatchFinderDataModule::DefaultServerAddress() {
  std::string address = Settings().update_host + "updates/";
  const std::string name = rtl::LowerCase(
      std::filesystem::path(zin::AddVersionToFileName(zin::PlatformEnvironment::ProgramPath()))
          .stem()
          .string());
  // The first dash separates two folder levels: a stem "desk-5" gives "updates/desk/5/" and a
  // plain "desk" gives "updates/desk/".
  const size_t dash = name.find('-');
  address += rtl::Trim(name.substr(0, dash)) + "/" +
             (dash == std::string::npos ? "" : rtl::Trim(name.substr(dash + 1)));
  address = WithSlash(address);
  // A configured default replaces the whole derived address, not just its host.
  if (zin::AppIniOpen())
    address = zin::AppIni().ReadString("Internet", "DefaultUpdatesServerURL", address);
  address = rtl::Trim(WithSlash(address));
  for (char& c : address)
    if (c == ' ') c = '_';
  return address;
}

std::string TZINPatchFinderDataModule::ServerAddress() {
  const std::string fallback = DefaultServerAddress();
  std::string address = fallback;
  if (zin::UsrIniOpen())
    address = zin::UsrIni().ReadString("Internet", "UpdatesServerAddress", fallback);
  address = WithSlash(address);
  // A user setting that names just the web site's root counts as no setting. `address` ends with a
  // slash here, so web_site_root must end with one too for the two to match.
  if (rtl::LowerCase(address) == rtl::LowerCase(Settings().web_site_root)) return fallback;
  return address;
}

std::string TZINPatchFinderDataModule::PrepareUpdateCheck(bool& result, std::string& curr_ver,
                                                          std::string& new_ver) {
  // Set before LocalRevisionsFile is called, because that name is built from it.
  ProductID = zin::LowerExeBaseName();
  std::error_code ignored;
  std::filesystem::remove(LocalRevisionsFile(), ignored);
  std::string patch_file = zin::UserDataFolder();
  if (!patch_file.ends_with('/')) patch_file += '/';
  patch_file += "patch.exe";
  std::filesystem::remove(patch_file, ignored);
  // A partial download left here would belong to an earlier patch.
  std::filesystem::remove(TzinINetHttp::PartFileName(patch_file), ignored);
  const std::string revisions = rtl::LowerCase(ProductID + "revs.ini");
  // The whole address is lowered, not only the file name, so the server has to offer lower-case
  // paths.
  PatchURL = rtl::LowerCase(ServerAddress() + revisions);
  NeedToUpdate(result, curr_ver, new_ver);
  // The returned path is where the caller should have the patch downloaded; nothing has been
  // written there yet.
  return patch_file;
}

void TZINPatchFinderDataModule::NeedToUpdate(bool& result, std::string& curr_ver,
                                             std::string& new_ver) {
  DownloadPatchInfo();
  result = CheckRevisions(false);
  // Both versions are empty when there is no update, so callers should go by `result`.
  curr_ver = result ? current_build_ : std::string();
  new_ver = result ? latest_build_ : std::string();
}

void TZINPatchFinderDataModule::DownloadPatchInfo() {
  const std::string folder = ForceVersionFolder();
  try {
    Download(PatchURL, folder + "patch.ini");
  } catch (const rtl::EAbort&) {
    // An abort passes through unchanged, so that a cancelled download is not reported as missing
    // patch information.
    throw;
  } catch (const std::exception& error) {
    // The request and header fields are filled by the Indy module's Download when it fails; the
    // base Download does not set them.
    rtl::TStringList lines;
    for (const std::string& line :
         {std::string("Patch information not found."), std::string(),
          std::string("Error from server:"), std::string(error.what()), std::string(),
          request_address_, std::string(), std::string("Request Headers:"), request_headers_,
          std::string("Response Headers:"), response_headers_})
      lines.Add(line);
    throw zin::EZinSimpleOrDetailException("Patch information not found.", lines);
  }
}

bool TZINPatchFinderDataModule::CheckRevisions(bool /*show_no_update_message*/) {
  const std::string folder = ForceVersionFolder();
  zin::TIniFile ini(folder + "patch.ini");
  // From here PatchURL is the address of a patch, no longer of the revisions file. The section
  // maps a build to its patch address, and a build that is not listed gives an empty text.
  PatchURL = ini.ReadString("REVISIONS", current_build_, "");
  latest_build_ = ini.ReadString("REVISIONS", "LatestRevision", "");
  rtl::TStringList idents;
  ini.ReadSection("REVISIONS", idents);
  if (idents.Count() > 0) {
    const std::string last = idents[idents.Count() - 1];
    if (BuildNumber(current_build_) < BuildNumber(last))
      PatchURL = ini.ReadString("REVISIONS", last, "");
  }
  if (!PatchURL.empty()) return true;
  std::int64_t latest = 0, current = 0;
  try {
    latest = BuildNumber(latest_build_);
    current = BuildNumber(current_build_);
  } catch (const rtl::EConvertError&) {
    throw ENoDownloadAvailable(
        "The version information was not found for your program, cannot update.");
  }
  // A newer build exists but no patch address was found, which is raised as an error. False is
  // returned when the program is at or beyond the latest build.
  if (current < latest) throw ENoDownloadAvailable("There are no updates available.");
  return false;
}

void TZINPatchFinderDataModule::DownloadThePatch(const std::string& /*http_path*/,
                                                 const std::string& local_file) {
  // Uses PatchURL as CheckRevisions left it, not the path passed in, so the update check must have
  // run on this same object.
  Download(PatchURL, local_file);
}

std::string TZINPatchFinderDataModule::SavePatchFile(const std::string& patch_file_name) {
  // Reloaded so that the updates folder is the one stored now, not one cached earlier.
  DbFolderService().ReloadFolders();
  const std::string updates = DbFolderService().UpdatesFolder();
  zin::TIniFile ini(ForceVersionFolder() + "patch.ini");
  const std::string latest = ini.ReadString("REVISIONS", "LatestRevision", "");
  // A patch that was never downloaded gives an empty result, not an exception.
  if (!FileExists(patch_file_name)) return {};
  CheckPatchBuildName(latest);
  // Trimmed and lowered because Sha256OfFile returns lower-case digits and the comparison is
  // exact.
  const std::string expected = rtl::LowerCase(rtl::Trim(ini.ReadString("patchhash", latest, "")));
  // A build without a published digest is treated like a mismatch: the download is deleted and the
  // call raises.
  if (expected.empty() || expected != Sha256OfFile(patch_file_name)) {
    std::error_code ignored;
    std::filesystem::remove(patch_file_name, ignored);
    throw EPatchFinerError(
        "The downloaded patch for build " + latest +
        " does not match the digest its revisions file publishes; it was deleted.");
  }
  // Tested after the digest, so a patch that does not match is deleted even where no updates
  // folder is set.
  if (updates.empty() || !zin::ForceDirectoryPath(updates))
    throw rtl::Exception("Unable to save patch file");
  const std::string base =
      std::filesystem::path(zin::PlatformEnvironment::ProgramPath()).stem().string();
  const std::string target = WithSlash(updates) + rtl::UpperCase(base + "-" + latest + ".exe");
  if (!CopyFileReplacing(patch_file_name, target))
    throw rtl::Exception("Unable to save patch file");
  return target;
}

// Reports two kinds of failure. A filled `error` means that no validation code could be found;
// false with an empty `error` means that a code was found and the digest differs.
// CheckUpgradeLogin downloads the file again in the first case only.
bool TZINPatchFinderDataModule::ValidateAgainst(const std::string& file, const std::string& digest,
                                                bool use_latest, std::string& error) {
  if (!FileExists(file)) {
    error = "Unable to access " + file;
    return false;
  }
  zin::TIniFile ini(file);
  const std::string build =
      use_latest ? ini.ReadString("revisions", "LatestRevision", "") : current_build_;
  const std::string hash = ini.ReadString("upgradehash", build, "");
  if (hash.empty()) {
    error = "File " + file + " has no Validation Code for build " + current_build_;
    return false;
  }
  error.clear();
  return hash == digest;
}

bool TZINPatchFinderDataModule::CheckUpgradeLogin(const std::string& user_name,
                                                  const std::string& password,
                                                  bool use_latest_revision) {
  // Names are compared exactly, so callers must pass them in lower case; a name other than these
  // two gives false without any file being read.
  if (user_name == "sysdba") return true;
  if (user_name != "upgrade") return false;
  try {
    const std::string digest = zin::Sha1Hex(password);
    const std::string local = LocalRevisionsFile();
    std::string error;
    bool passed = ValidateAgainst(local, digest, use_latest_revision, error);
    if (!error.empty()) {
      // A separate module from the factory is used, so that the configured download component
      // applies whatever class this object has.
      std::unique_ptr<TZINPatchFinderDataModule> module = CreatePatchFinderDataModule();
      module->Download(ServerAddress() + std::filesystem::path(local).filename().string(), local);
      // Validates once more against the new file; this also clears or replaces `error`, which the
      // test below relies on.
      passed = ValidateAgainst(local, digest, use_latest_revision, error);
    }
    if (!error.empty()) {
      zin::LogMessage(error);
      throw EZinUpdatePasswordException(kNotSetUp);
    }
    return passed;
  } catch (const EZinUpdatePasswordException&) {
    // Its cause was logged before it was raised, so it is not logged a second time.
    throw;
  } catch (const std::exception& error) {
    zin::LogException(error);
    throw;
  }
}

// ---- TZINPatchFinderIndyDataModule

void TZINPatchFinderIndyDataModule::Download(const std::string& url,
                                             const std::string& local_file) {
  TzinINetHttp http;
  active_http_ = &http;
  std::int64_t resume_position = 0;
  const std::string part_file = TzinINetHttp::PartFileName(local_file);
  if (resuming_ && FileExists(part_file)) {
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(part_file));
    // The last tenth of the partial file is cut off and fetched again: 1000 bytes resume at 900.
    // Below 10 bytes the division gives 0 and nothing is cut.
    resume_position = std::max<std::int64_t>(0, size - size / 10);
    std::filesystem::resize_file(part_file, static_cast<std::uintmax_t>(resume_position));
  }
  http.SetResumeFrom(resume_position);
  http.SetOnDownloadProgress([this, resume_position](int, std::int64_t bytes, std::int64_t total) {
    // The transfer counts from the resume position, so that position is added to both figures:
    // resumed at 900 with 50 of 100 bytes received, it reports 950 of 1000, or 95 percent. A
    // negative total counts as 0.
    const std::int64_t whole = (total < 0 ? 0 : total) + resume_position;
    const std::int64_t done = bytes + resume_position;
    ReportProgress(whole == 0 ? 0 : static_cast<int>(done * 100 / whole), done, whole);
  });
  try {
    http.DownloadFile(url, local_file);
  } catch (const EINetIncompleteDownload&) {
    // Reset before resuming, because the nested Download sets the pointer to its own transfer and
    // clears it again.
    active_http_ = nullptr;
    ResumeDownload(url, local_file);
    return;
  } catch (const rtl::EAbort&) {
    active_http_ = nullptr;
    throw;
  } catch (const std::exception&) {
    active_http_ = nullptr;
    // Kept for the detailed report that DownloadPatchInfo builds; `http` is gone once the
    // exception leaves this method.
    request_address_ = zin::UrlDecode(url);
    request_headers_ = http.RequestHeaders();
    response_headers_ = http.ResponseHeaders();
    throw;
  }
  active_http_ = nullptr;
  // Reset after a complete download only. An abort leaves them, so a later call can continue from
  // the partial file if resuming had begun.
  resuming_ = false;
  resume_count_ = 0;
}

// Download and ResumeDownload call each other, so each resumed attempt nests one level deeper
// until one completes or raises.
void TZINPatchFinderIndyDataModule::ResumeDownload(const std::string& url,
                                                   const std::string& local_file) {
  ++resume_count_;
  // Three resumes happen without asking; the fourth stop in a row asks the callback, or raises
  // when none is set.
  if (resume_count_ > 3) {
    if (!on_resume_continue_)
      throw EINetIncompleteDownload("The download of " + url + " stopped short " +
                                    std::to_string(resume_count_) + " times; it is incomplete.");
    // Starts as false, so a callback that does not answer aborts the download.
    bool go_on = false;
    on_resume_continue_(go_on);
    if (!go_on) throw rtl::EAbort("Operation aborted");
    // Consent allows this attempt and three more resumes before the question comes again.
    resume_count_ = 0;
  }
  resuming_ = true;
  Download(url, local_file);
}

std::unique_ptr<TZINPatchFinderDataModule> CreatePatchFinderDataModule() {
  const std::string component =
      zin::AppIniOpen() ? zin::AppIni().ReadString("Internet", "DownloadComponent", "INDY")
                        : std::string("INDY");
  // "INET" in any case selects the base module, without resuming; other values select the Indy
  // module, which is also the default.
  if (rtl::UpperCase(component) == "INET") return std::make_unique<TZINPatchFinderDataModule>();
  return std::make_unique<TZINPatchFinderIndyDataModule>();
}

}  // namespace meta
