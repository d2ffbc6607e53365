// Facts the server reports about a connected database.
//
// `TIBDatabaseInfo` asks the attachment of its database, at each call, for the
// on-disk structure (ODS) version. The database is borrowed; it must be
// connected when a value is read (EIBClientError otherwise). One thread at a time.
#pragma once

namespace ibx {

class TIBDatabase;

class TIBDatabaseInfo {
 public:
  TIBDatabaseInfo() = default;
  explicit TIBDatabaseInfo(TIBDatabase* database) : FDatabase(database) {}

  TIBDatabase* Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase* database) { FDatabase = database; }

  int ODSMajorVersion() const;
  int ODSMinorVersion() const;

 private:
  int ReadInfoItem(unsigned char item) const;

  TIBDatabase* FDatabase = nullptr;
};

}  // namespace ibx
