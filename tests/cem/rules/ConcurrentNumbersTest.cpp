// Numbers that must stay unique while several users work at once: interment
// numbers drawn and deeds saved with one certificate number by two processes
// on one database server, started together so that their work overlaps.
//
// The parent test seeds a fresh database, hands it to a private server on
// the loopback interface and runs this program twice more, each run doing
// one user's part in the disabled test below (told what to do by an
// argument); it waits for both and checks what they printed and what the
// database holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cem/ddl/CemdeedStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"
#include "support/TestServer.h"

namespace cem {
namespace {

constexpr const char* kAdminPassword = "Fb-Admin-1";
constexpr const char* kChildFlag = "--zin-numbers-child=";
constexpr int kDrawsPerUser = 15;

// The arguments of this process after kChildFlag, split at ",": what one
// user does; empty when the process is no child.
std::vector<std::string> ChildArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> parts;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    const std::string arg = text.substr(start, end - start);
    if (arg.rfind(kChildFlag, 0) == 0) {
      std::stringstream list(arg.substr(std::string(kChildFlag).size()));
      for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class ConcurrentNumbersTest : public RulesStoreTest {
 protected:
  // Opens the global store, with the rule classes, on `database` over the
  // server (the fixture's own database is opened first and left).
  void OpenStoreOn(const std::string& database) {
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    TStorage& store = OpenStore();
    store.Close();
    store.Database().Params().Clear();
    store.Database().SetDatabaseName(database);
    store.Database().Params().Add("user_name=SYSDBA");
    store.Database().Params().Add(std::string("password=") + kAdminPassword);
    store.Open();
  }

  // Seeds the fixture's database, moves it under a server of its own and
  // returns its name there; without a server, nothing (`server_error_` says
  // why).
  std::string ServeDatabase(const std::string& seed) {
    Database().RunSql(seed);
    root_ = Database().Folder() + "/server";
    std::filesystem::create_directories(root_);
    const std::string file = root_ + "/cemetery.fdb";
    std::filesystem::copy_file(DatabasePath(), file);
    server_error_ = server_.Start(root_, kAdminPassword);
    if (!server_error_.empty()) return {};
    return server_.Server() + ":" + file;
  }

  // Runs the two users at once, each this program with its own argument
  // list; returns what each printed. Both have ended when this returns.
  static std::vector<std::string> RunUsers(const std::string& first, const std::string& second) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // Both start their part at this moment, once each has connected.
    const std::string start = std::to_string(NowMs() + 3000);
    std::vector<std::string> outputs(2);
    std::vector<std::thread> users;
    const std::string args[] = {first, second};
    for (int i = 0; i < 2; ++i) {
      users.emplace_back([&, i] {
        outputs[i] = testsupport::RunProcess({self, "--gtest_also_run_disabled_tests",
                                              "--gtest_filter=ConcurrentNumbersTest.DISABLED_User",
                                              kChildFlag + args[i] + "," + start})
                         .output;
      });
    }
    for (std::thread& user : users) user.join();
    return outputs;
  }

  static std::vector<std::string> Tagged(const std::string& output, const std::string& tag) {
    std::vector<std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(tag, 0) == 0) values.push_back(line.substr(tag.size()));
    }
    return values;
  }

  testsupport::TcpServer server_;
  std::string server_error_;
  std::string root_;
};

// One user's part: "draw,<database>,<start>" draws interment numbers and
// prints each; "deed,<database>,<deed number>,<start>" saves a deed of OAK
// with the certificate number C-7 and prints whether it was refused.
TEST_F(ConcurrentNumbersTest, DISABLED_User) {
  const std::vector<std::string> args = ChildArguments();
  ASSERT_GE(args.size(), 3u) << "run by the tests below only";
  OpenStoreOn(args[1]);
  const std::int64_t start = std::stoll(args.back());
  if (args[0] == "draw") {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::max<std::int64_t>(0, start - NowMs())));
    for (int i = 0; i < kDrawsPerUser; ++i)
      std::cout << "NUMBER " << NextIntermentNumber(Store(), "OAK") << "\n";
    return;
  }
  ASSERT_EQ(args[0], "deed");
  auto* deed = RuleRow<TCEMded>(NeedCache(CemdeedCache(Store())).Add());
  deed->SetDeedcemcode("OAK");
  deed->SetDeednbr(args[2]);
  deed->SetCemdeedId(std::stoi(args[2]));
  deed->SetCertificateNbrStr("C-7");
  std::this_thread::sleep_for(
      std::chrono::milliseconds(std::max<std::int64_t>(0, start - NowMs())));
  try {
    Store().ApplyUpdates();
    std::cout << "SAVED\n";
  } catch (const rtl::Exception& error) {
    // On one line: the parent reads the output line by line.
    std::string text = error.Describe();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::cout << "REFUSED " << text << "\n";
  }
}

TEST_F(ConcurrentNumbersTest, UsersDrawingAtOnceGetDifferentIntermentNumbers) {
  const std::string database = ServeDatabase(
      "update QV_OPTIONS set INTERMENT_FORMAT = '#', INTERMENT_USE = 'g', "
      "NEXT_INTERMENT_NUMBER = 1;"
      "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'OAK', 'OAK');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, INTERMENT) values "
      "('OAK', 1, 1, '0000000003');");
  if (database.empty()) GTEST_FAIL() << "no database server could be started: " << server_error_;
  const std::vector<std::string> outputs = RunUsers("draw," + database, "draw," + database);

  std::set<int> drawn;
  for (const std::string& output : outputs) {
    const std::vector<std::string> numbers = Tagged(output, "NUMBER ");
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kDrawsPerUser)) << output;
    for (const std::string& number : numbers) drawn.insert(std::stoi(number));
  }
  EXPECT_EQ(drawn.size(), 2u * kDrawsPerUser) << "no number was handed out twice";
  EXPECT_EQ(drawn.count(3), 0u) << "the number in use is stepped over";
  EXPECT_EQ(*drawn.rbegin(), 2 * kDrawsPerUser + 1) << "no number is lost either";

  OpenStoreOn(database);
  EXPECT_EQ(Committed("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"),
            std::vector<std::string>{std::to_string(2 * kDrawsPerUser + 2)});
}

TEST_F(ConcurrentNumbersTest, SecondDeedWithTheSameCertificateNumberIsRefused) {
  const std::string database =
      ServeDatabase("insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'OAK', 'OAK');");
  if (database.empty()) GTEST_FAIL() << "no database server could be started: " << server_error_;
  const std::vector<std::string> outputs =
      RunUsers("deed," + database + ",101", "deed," + database + ",102");

  std::vector<std::string> refusals;
  int saved = 0;
  for (const std::string& output : outputs) {
    saved += static_cast<int>(Tagged(output, "SAVED").size());
    for (const std::string& refusal : Tagged(output, "REFUSED ")) refusals.push_back(refusal);
  }
  ASSERT_EQ(saved, 1) << outputs[0] << outputs[1];
  ASSERT_EQ(refusals.size(), 1u) << outputs[0] << outputs[1];
  // Which refusal depends on the timing: the other deed committed before
  // this save began, or while it ran.
  EXPECT_TRUE(refusals[0].find("The certificate number C-7 belongs to another deed of cemetery "
                               "OAK.") != std::string::npos ||
              refusals[0].find("CEMDEED_CERTIFICATENBR_UNQ") != std::string::npos)
      << refusals[0];

  OpenStoreOn(database);
  EXPECT_EQ(Committed("select count(*) from CEMDEED where CERTIFICATENBR_UPPER = 'C-7'"),
            std::vector<std::string>{"1"})
      << "nothing of the refused save is committed";
}

}  // namespace
}  // namespace cem
