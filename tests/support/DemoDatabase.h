// The demo database of the test run, for tests that work on the demo
// organisation as an office does (the workflow tests, the end-to-end tests).
//
// The set-up test of the CTest fixture zin_demo_database makes it once per
// run (tests/CMakeLists.txt); a program whose suites need it names that
// fixture (zin_tests FIXTURES), and CTest then makes it before them, also when
// one suite runs alone (-R). Tests never open that file itself:
// `CopyDemoDatabase` copies the demo's folder (the database with its export
// and image folders, its scanned maps and the Oak Hill geodatabase beside it) into
// a folder of the test's own and points the paths the database keeps at the
// copy, so that tests run side by side, in any order, and write what they
// like. A column in which the demo stores a path beside itself belongs in
// kDemoPathColumns of DemoDatabase.cpp, else tests would share that folder.
#pragma once

#include <string>

namespace testsupport {

// The test run's demo database (made by the fixture).
std::string DemoDatabasePath();

// Copies the demo's folder into `folder` (made when missing) and answers the
// copy's database file. Throws std::runtime_error when the demo database is
// missing (the message says how to make it), or the copy or its paths fail.
std::string CopyDemoDatabase(const std::string& folder);

}  // namespace testsupport
