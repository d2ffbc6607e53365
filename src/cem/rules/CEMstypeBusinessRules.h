// Grave site types (CEMSTYPE rows), the folders new images of a grave or a
// cemetery are filed in, and a cemetery's default image folder.
//
// Image folders are relative to an image search path and use "/"; a name
// that goes into a folder has every character that may not stand in a file
// name replaced by "_". Rows belong to the store's caches; the generators
// borrow the grave or cemetery they describe. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemstypeModels.h"
#include "cem/rules/CEMstypColumns.h"
#include "rtl/Exceptions.h"

namespace cem {

class TCustomCemplot;
class TCEMSetup;
class TStorage;

class TCEMstyp : public CEMstypColumns {
  RTL_DECLARE_CLASS(TCEMstyp)

  TCEMstyp() = default;

  // The working-cache row with that code, else the row read by key; nullptr
  // when none.
  static TCEMstyp* FindByPK(TStorage& store, std::int32_t id);
  // The first working-cache row whose Sitetypename equals `name` exactly,
  // else the first database row whose upper-case name equals it upper-cased;
  // nullptr when none.
  static TCEMstyp* FindByName(TStorage& store, const std::string& name);
};

// Chooses the folder, relative to an image search path and ending in "/",
// for a new image file. The base files by date: "<year>/<month>/<day>/".
class TZinImageRelativeFilePathGenerator {
 public:
  TZinImageRelativeFilePathGenerator() = default;
  virtual ~TZinImageRelativeFilePathGenerator() = default;
  TZinImageRelativeFilePathGenerator(const TZinImageRelativeFilePathGenerator&) = delete;
  TZinImageRelativeFilePathGenerator& operator=(const TZinImageRelativeFilePathGenerator&) = delete;

  virtual std::string Execute();
};

// Files a grave's images under "cemeteries/<cemetery>/graves/<location>/".
class TQvGraveImageRelativeFilePathGenerator : public TZinImageRelativeFilePathGenerator {
 public:
  // The grave (borrowed, may be nullptr: then the date folder).
  TCustomCemplot* CemGrave = nullptr;
  std::string Execute() override;
};

// Files a cemetery's images under "cemeteries/<cemetery>/".
class TQvCemeteryImageRelativeFilePathGenerator : public TZinImageRelativeFilePathGenerator {
 public:
  // The cemetery (borrowed, may be nullptr: then the date folder).
  TCEMSetup* Cemetery = nullptr;
  std::string Execute() override;
};

// The folder of a cemetery: its setup's name made fit for a file name, or
// "unassigned" when no setup has that code.
std::string CemeteryImageFolder(TStorage& store, const std::string& cem_code);

class EDefaultImagePathException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EDefaultImagePathException"; }
};
class EDefaultImagePathNotFoundException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EDefaultImagePathNotFoundException"; }
};

class TCemDefaultImagePath {
 public:
  TCemDefaultImagePath() = delete;

  // The cemetery's default image folder, ending in "/". Raises
  // EDefaultImagePathNotFoundException without a setup or without its
  // search path row, EDefaultImagePathException when the folder is not set.
  static std::string GetDefaultImagePathForCemCode(TStorage& store, const std::string& cem_code);
  static std::string GetSecuredImagePathForCemcode(TStorage& store, const std::string& cem_code);
  // The setup's secured image search path number; raises as above without
  // a setup.
  static std::int32_t GetSecuredImageNbrForCemcode(TStorage& store, const std::string& cem_code);
};

// The cemeteries whose default image folder is missing, one line each in
// code order ("\r\nCemetery: <name> - Image Directory"): those whose setup
// lacks its search path row or whose folder is not set. Empty when every
// cemetery has its folder. Reads CEMCF on the store's default transaction;
// a cemetery whose lookup fails otherwise is left out, since that says
// nothing about its folder. Raises the access layer's error of the read.
std::string MissingImageFolderLines(TStorage& store);

}  // namespace cem
