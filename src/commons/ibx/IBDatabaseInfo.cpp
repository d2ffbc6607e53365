/*
 * Reads single numeric facts about a connected database by sending one information item to its
 * attachment and decoding the reply. Nothing is cached, so each call asks again.
 */
#include "commons/ibx/IBDatabaseInfo.h"

#include <firebird/Interface.h>

#include "commons/ibx/IBClient.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"

namespace ibx {

int TIBDatabaseInfo::ODSMajorVersion() const { return ReadInfoItem(isc_info_ods_version); }

int TIBDatabaseInfo::ODSMinorVersion() const { return ReadInfoItem(isc_info_ods_minor_version); }

int TIBDatabaseInfo::ReadInfoItem(unsigned char item) const {
  if (FDatabase == nullptr) throw EIBClientError("Database not assigned");
  FDatabase->CheckActive();
  const unsigned char items[] = {item, isc_info_end};
  unsigned char buffer[64] = {};
  client::Status status;
  FDatabase->Handle()->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
  status.Check();
  // The answer is the item, a two-byte length and the value.
  if (buffer[0] != item)
    throw EIBClientError("The server did not report the requested information");
  // The value starts after the item byte and two length bytes, lowest byte first: a length of 4
  // and the bytes 12 0 0 0 give 12.
  const unsigned length = static_cast<unsigned>(client::ReadVaxInteger(buffer + 1, 2));
  return static_cast<int>(client::ReadVaxInteger(buffer + 3, length));
}

}  // namespace ibx
