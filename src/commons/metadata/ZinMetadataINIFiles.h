// Option files kept in the metadata database.
//
// APP_OPTIONS and USER_OPTIONS rows are served as INI files: a section is
// OPT_SECTION, an ident OPT_IDENT, a value OPT_VALUE. The files work in
// memory (case-insensitive sections and idents); `UpdateFile` writes the
// changes back. A `TZinINIOptionsService` owns one file and makes it on first
// use: the application file (the rows of its suite and application code), the
// suite file (application code "*") or the user file (the rows of one user).
// Writing back deletes only rows whose key was erased or emptied in memory
// since the file was loaded, so rows that other workstations wrote meanwhile
// survive.
//
// Used on the UI thread only; nothing is locked.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace meta {

class TZinINIOptionsService;

class TZinMetadataINIFile : public zin::TZINMemIniFile {
 public:
  explicit TZinMetadataINIFile(TZinINIOptionsService& parent) : FParent(&parent) {}
  TZinINIOptionsService& Parent() const { return *FParent; }

  void DeleteKey(const std::string& section, const std::string& ident) override;
  void EraseSection(const std::string& section) override;

 protected:
  // Fills the sections from rows (section, ident, value), trimmed, in order.
  template <class Rows>
  void FillSections(Rows* rows);
  // Whether the row of (section, ident) is to be deleted when writing back:
  // its in-memory value is empty, or it was erased since loading.
  bool RowErased(const std::string& section, const std::string& ident);
  void ForgetErased();
  // Calls `visit` with each in-memory line (section, ident, value) in order.
  void ForEachLine(const std::function<void(const std::string&, const std::string&, const std::string&)>& visit);

  TZinINIOptionsService* FParent;

 private:
  std::set<std::string> erased_keys_;
  std::set<std::string> erased_sections_;
};

class TCustomZinMetadataAppINIFile : public TZinMetadataINIFile {
 public:
  using TZinMetadataINIFile::TZinMetadataINIFile;
  void LoadSections() override;
  void UpdateFile() override;
  virtual std::string OptAppCode() const = 0;
};

class TZinMetadataAppINIFile : public TCustomZinMetadataAppINIFile {
 public:
  using TCustomZinMetadataAppINIFile::TCustomZinMetadataAppINIFile;
  std::string OptAppCode() const override;
};

class TZinMetadataSuiteINIFile : public TCustomZinMetadataAppINIFile {
 public:
  using TCustomZinMetadataAppINIFile::TCustomZinMetadataAppINIFile;
  std::string OptAppCode() const override { return "*"; }
};

class TZinMetadataUserINIFile : public TZinMetadataINIFile {
 public:
  using TZinMetadataINIFile::TZinMetadataINIFile;
  const std::string& UserName() const { return FUserName; }
  // A different name reloads the file and notifies the parent's observers.
  void SetUserName(const std::string& value);
  void LoadSections() override;
  void UpdateFile() override;
  // Raises "Cannot update user options with no username set" without a user.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;

 private:
  std::string FUserName;
};

enum class TMetadataINIKind { kApplication, kSuite, kUser };

// Tells an observer that the user options were reloaded.
class TZinUserMetadataProxy {
 public:
  using TZinININotifyEvent = std::function<void(TZinUserMetadataProxy* sender, zin::TCustomIniFile& ini)>;
  // Registers itself with the global user options service.
  explicit TZinUserMetadataProxy(TZinININotifyEvent event);
  ~TZinUserMetadataProxy();
  TZinUserMetadataProxy(const TZinUserMetadataProxy&) = delete;
  TZinUserMetadataProxy& operator=(const TZinUserMetadataProxy&) = delete;

  void Notify();
  zin::TCustomIniFile& INI() const;

 private:
  TZinININotifyEvent FINIChangeEvent;
};

class TZinINIOptionsService : public TZinMetadataService, public zin::TZinINIOptionsService {
 public:
  explicit TZinINIOptionsService(TMetadataINIKind kind) : FKind(kind) {}
  ~TZinINIOptionsService() override;

  // The file, made and loaded on first use.
  zin::TCustomIniFile& INI();
  zin::TCustomIniFile& GetINI() override { return INI(); }
  const std::string& AppCode() const { return FAppCode; }
  void SetAppCode(const std::string& value) { FAppCode = value; }
  // Sets the user of a user file (made first when needed); nothing otherwise.
  void SetUserName(const std::string& value);
  // Drops the file with its unsaved changes; the next INI makes a new one.
  void ReloadData() override;

  void RegisterEventHandler(TZinUserMetadataProxy* observer);
  void UnregisterEventHandler(TZinUserMetadataProxy* observer);
  // From the last registered observer to the first.
  void NotifyObservers();

 private:
  TMetadataINIKind FKind;
  std::string FAppCode;
  std::unique_ptr<TZinMetadataINIFile> FMetaINIFile;
  std::vector<TZinUserMetadataProxy*> FObservers;
};

// The global option services (no suite, no application code, no server);
// the user service is also installed as the framework's user options service.
TZinINIOptionsService& AppINIOptionsService();
TZinINIOptionsService& SuiteINIOptionsService();
TZinINIOptionsService& UserINIOptionsService();

}  // namespace meta
