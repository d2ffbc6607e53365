/*
 * Checks the base logger through a subclass that keeps its entries in memory. A log call formats
 * its text and hands it, with a letter for its kind, to WriteEntry, where the current category and
 * subcategory are read. Those two can be saved and brought back with a push and a pop.
 */
#include "commons/utils/ZinLoggers.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace zin {
namespace {

// Keeps the entries instead of writing them.
class RecordingLogger : public TZinCustomLogger {
 public:
  using TZinCustomLogger::TZinCustomLogger;
  std::vector<std::string> entries;

 protected:
  // The categories are read at the moment of writing, so an entry shows which ones were in force
  // during the log call.
  void WriteEntry(const std::string& entry_type, const std::string& description) override {
    entries.push_back(entry_type + "|" + GetCategory() + "|" + GetSubCategory() + "|" + description);
  }
};

TEST(ZinLoggers, StartsWithTheProgramAsSourceCategoryAndSubCategory) {
  RecordingLogger logger("/opt/cemetery/bin/QVWebExp.exe");
  EXPECT_EQ(logger.GetSource(), "QVWebExp");
  EXPECT_EQ(logger.GetCategory(), "QVWebExp");
  EXPECT_EQ(logger.GetSubCategory(), "QVWebExp");
  ASSERT_EQ(logger.Categories().Count(), 1);
  EXPECT_EQ(logger.Categories()[0], "QVWebExp=QVWebExp");
  EXPECT_TRUE(std::regex_match(logger.GetProcess(),
                               std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")));
  // Folder and extension are dropped, and the name is cut to 15 characters.
  EXPECT_EQ(RecordingLogger("/x/AVeryLongProgramName").GetSource(), "AVeryLongProgra");
}

TEST(ZinLoggers, APopBringsBackTheCategoriesOfItsPush) {
  RecordingLogger logger("QVWebExp");
  logger.PushCategory();
  logger.SetCategory("Export");
  logger.SetSubCategory("Graves");
  logger.LogInfoMsg("%1 graves", {"12"});
  logger.PopCategory();
  EXPECT_EQ(logger.GetCategory(), "QVWebExp");
  EXPECT_EQ(logger.GetSubCategory(), "QVWebExp");
  // One push was made, yet this second pop succeeds: a logger starts with one saved level. The
  // third pop finds none and raises.
  logger.PopCategory();
  EXPECT_THROW(logger.PopCategory(), rtl::Exception) << "more pops than pushes";
  EXPECT_EQ(logger.entries, std::vector<std::string>{"I|Export|Graves|12 graves"});
}

TEST(ZinLoggers, WritesEachKindWithItsLetter) {
  RecordingLogger logger("P");
  logger.LogWarningMsg("w");
  logger.LogCriticalWarningMsg("c");
  logger.LogErrorMsg("e");
  // The exception's message comes first, then a colon and the extra text. Without extra text the
  // message stands alone.
  logger.LogException(std::runtime_error("Disk full"), "while saving");
  logger.LogException(rtl::Exception("Gone"));
  EXPECT_EQ(logger.entries, (std::vector<std::string>{"W|P|P|w", "C|P|P|c", "E|P|P|e",
                                                      "E|P|P|Disk full: while saving", "E|P|P|Gone"}));
}

}  // namespace
}  // namespace zin
