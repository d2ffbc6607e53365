/*
 * Checks that the storage logger writes each message to SY_EVT_ENTRIES and commits it without
 * saving the store's pending edits. The tests log through a TStorageLogger on an open store, then
 * read the table back with a committed query.
 */
#include "cem/ddl/QVLoggers.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/ddl/StoreDatabaseTest.h"

namespace cem {
namespace {

class QVLoggersTest : public StoreDatabaseTest {};

TEST_F(QVLoggersTest, AnEntryIsCommittedAloneWhileAPendingEditStaysPending) {
  TStorage& store = OpenStore();
  auto* pending = CemstatCache(store)->Add();
  pending->SetStatuscode(-1);
  pending->SetStatusname("Pending");

  TStorageLogger logger(&store, "/usr/bin/QVWebExp");
  logger.PushCategory();
  logger.SetCategory("Export");
  logger.LogInfoMsg("Started");

  // The logger was given a full path, but only its last part, QVWebExp, is stored as the source.
  EXPECT_EQ(
      Committed(
          "select ENTRY_SOURCE || '|' || ENTRY_CATEGORY || '|' || ENTRY_SUBCATEGORY || '|' || "
          "ENTRY_TYPE || '|' || ENTRY_DESCRIPTION || '|' || ENTRY_USER from SY_EVT_ENTRIES"),
      Lines{"QVWebExp|Export|QVWebExp|I|Started|SYSDBA"});
  EXPECT_EQ(Committed("select count(*) from CEMSTAT where STATUSNAME = 'Pending'"), Lines{"0"});
  EXPECT_EQ(CemstatCache(store)->Count(), 1) << "the pending row stays in the working cache";
  EXPECT_FALSE(store.Transaction().InTransaction());
}

TEST_F(QVLoggersTest, ALongDescriptionIsCutToItsDomain) {
  TStorage& store = OpenStore();
  TStorageLogger logger(&store, "QVWebExp");
  logger.LogErrorMsg(std::string(300, 'x'));
  // 254 letters and two two-byte characters make 256 characters in 258 bytes. The cut at 255
  // characters keeps the first é whole and drops the second.
  logger.LogErrorMsg(std::string(254, 'x') + "\xC3\xA9\xC3\xA9");  // never half a character
  const Lines lengths =
      Committed("select char_length(ENTRY_DESCRIPTION) from SY_EVT_ENTRIES order by ENTRY_ID");
  EXPECT_EQ(lengths, (Lines{"255", "255"}));
}

}  // namespace
}  // namespace cem
