/*
 * Checks the SOAP client of the memorial service from both ends: the bytes it sends and what it
 * makes of the replies. In most tests a FakeOstrellasService points the process-wide settings at a
 * local server, the client made by GetWebServiceSoap() calls it, and the test reads back the
 * recorded requests. The settings have to be in place before the client is made, so the fake or
 * the changed settings come first. Failures are told apart by exception type: ESOAPHTTPException
 * for transport trouble, a plain rtl::Exception for a reply that arrived but cannot be used. The
 * remaining tests cover the endpoint rules, the ini section and the trace of each client's life.
 */
#include "cem/ostrellas/OstrellasSoap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cem/ostrellas/FakeOstrellasService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinDebug.h"

namespace {

using cem::ESOAPHTTPException;
using ostreltest::FakeOstrellasService;
using ostreltest::Reply;

// A record with recognisable values, so that a misplaced field shows up in the request body.
// Delete, Grave and GraveDesc are left at their defaults and are expected as empty, 0 and empty.
// The tests below search for several of these values literally.
cem::TOstrellasRecord NumberedRecord() {
  cem::TOstrellasRecord r;
  r.Cemetery = "12";
  r.DeadId = "34";
  r.Prefix = "Dr";
  // Holds an ampersand, which has to be escaped in XML text, and an apostrophe, which is sent as
  // it is.
  r.Lname = "O'Hara & Sons";
  r.Fname = "John";
  r.Mname = "Paul";
  r.Suffix = "Jr";
  r.DOB = "1/2/1900 *";
  r.DOD = "3/4/1980";
  r.Age = "80";
  r.DateOfBurial = "3/6/1980";
  r.Lvl1 = "Main";
  r.Lvl2 = "A";
  r.Lvl3 = "7";
  r.lvl4 = "2";
  r.lvl5 = "";
  r.Lvl1_desc = "Cemetery";
  r.Lvl2_desc = "Section";
  r.Lvl3_desc = "Lot";
  r.lvl4_desc = "Grave";
  r.lvl5_desc = "Tier";
  r.Lat = "41.5";
  r.Lng = "-72.1";
  r.valid = "CUST-9";
  r.Status = 3;
  r.GeoId = 77;
  r.War = "WW II";
  r.branch = "Navy";
  r.vet = "1";
  return r;
}

TEST(OstrellasSoap, InsertRecordStatusMilSendsTheWrappedSoap12EnvelopeByteForByte) {
  FakeOstrellasService service;
  auto soap = cem::GetWebServiceSoap();
  // "processed" is the fake's default reply, as nothing is scripted for this operation.
  EXPECT_EQ(soap->InsertRecordStatus_mil(NumberedRecord()), "processed");

  const auto requests = service.Requests();
  // Stops the test here if the count is wrong, since requests[0] would otherwise read past the
  // end.
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/private/kestal_Data/WebService.asmx");
  // SOAP 1.2 carries the action as a parameter of the content type instead of a header of its own.
  // The fake finds the operation's name there too.
  EXPECT_EQ(request.Header("Content-Type"),
            "application/soap+xml; charset=utf-8; "
            "action=\"http://memorials.test/InsertRecordStatus_mil\"");
  // The whole body is compared, so the order and the mixed case of the element names count. Empty
  // values are sent as an opening and a closing tag, as with lvl5, and are not left out.
  EXPECT_EQ(
      request.body,
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap12:Body><InsertRecordStatus_mil xmlns=\"http://memorials.test/\">"
      "<Cemetery>12</Cemetery><DeadId>34</DeadId><Prefix>Dr</Prefix><Lname>O'Hara &amp; "
      "Sons</Lname>"
      "<Fname>John</Fname><Mname>Paul</Mname><Suffix>Jr</Suffix><DOB>1/2/1900 "
      "*</DOB><DOD>3/4/1980</DOD>"
      "<Age>80</Age><DateOfBurial>3/6/1980</DateOfBurial><Lvl1>Main</Lvl1><Lvl2>A</Lvl2><Lvl3>7</"
      "Lvl3>"
      "<lvl4>2</lvl4><lvl5></lvl5><Lvl1_desc>Cemetery</Lvl1_desc><Lvl2_desc>Section</Lvl2_desc>"
      "<Lvl3_desc>Lot</Lvl3_desc><lvl4_desc>Grave</lvl4_desc><lvl5_desc>Tier</lvl5_desc><Delete></"
      "Delete>"
      "<Lat>41.5</Lat><Lng>-72.1</Lng><Grave>0</Grave><GraveDesc></GraveDesc><valid>CUST-9</valid>"
      "<Status>3</Status><GeoId>77</GeoId><War>WW II</War><branch>Navy</branch><vet>1</vet>"
      "</InsertRecordStatus_mil></soap12:Body></soap12:Envelope>");
}

TEST(OstrellasSoap, ShorterInsertsSendTheLeadingRunOfTheRecord) {
  FakeOstrellasService service;
  auto soap = cem::GetWebServiceSoap();
  soap->InsertRecordStatus(NumberedRecord());
  soap->InsertRecord(NumberedRecord());
  const auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Finding the closing tag directly behind GeoId shows that it is the last element sent.
  // InsertRecord stops earlier, behind valid, and so carries neither Status nor GeoId.
  EXPECT_NE(requests[0].body.find("<GeoId>77</GeoId></InsertRecordStatus>"), std::string::npos);
  EXPECT_EQ(requests[0].body.find("<War>"), std::string::npos);
  EXPECT_NE(requests[1].body.find("<valid>CUST-9</valid></InsertRecord>"), std::string::npos);
  EXPECT_EQ(requests[1].body.find("<Status>"), std::string::npos);
}

TEST(OstrellasSoap, IntegerOperationsSendTheirParametersAndReadTheNumber) {
  FakeOstrellasService service;
  // Only GetId is scripted; CheckValid gets the fake's default number, 1.
  service.Script("GetId", {Reply::Result("4711")});
  auto soap = cem::GetWebServiceSoap();
  EXPECT_EQ(soap->GetId("12", "34"), 4711);
  EXPECT_EQ(soap->CheckValid("12", "CUST-9"), 1);
  const auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(
      requests[0].body.find(
          "<GetId xmlns=\"http://memorials.test/\"><Cemetery>12</Cemetery><Id>34</Id></GetId>"),
      std::string::npos);
  // The second parameter is called Valid here but Id in GetId, although both calls have the same
  // shape.
  EXPECT_NE(requests[1].body.find("<Cemetery>12</Cemetery><Valid>CUST-9</Valid></CheckValid>"),
            std::string::npos);
}

TEST(OstrellasSoap, TransportFailuresRaiseTheHttpExceptionAndOtherFailuresAnOrdinaryOne) {
  FakeOstrellasService service(/*total_timeout_ms=*/300);
  // Each request takes one reply from the front of the queue, so the calls below have to stay in
  // this order.
  service.Script("GetId", {Reply::Drop(), Reply::HttpError(), Reply::Fault("Server was unable"),
                           Reply::Result("not a number"), Reply::Result("1", 2000)});
  auto soap = cem::GetWebServiceSoap();
  EXPECT_THROW(soap->GetId("1", "2"), ESOAPHTTPException);  // dropped connection
  EXPECT_THROW(soap->GetId("1", "2"), ESOAPHTTPException);  // HTTP 503
  // Both replies arrive complete, so neither may be reported as a transport failure. The exact
  // class name also rules out any other derived exception.
  for (int i = 0; i < 2; ++i) {                             // SOAP fault, unreadable number
    try {
      soap->GetId("1", "2");
      ADD_FAILURE() << "no exception";
    } catch (const ESOAPHTTPException& e) {
      ADD_FAILURE() << "a transport exception: " << e.Message();
    } catch (const rtl::Exception& e) {
      EXPECT_STREQ(e.ClassName(), "Exception");
      if (i == 0) {
        EXPECT_EQ(e.Message(), "SOAP fault: Server was unable");
      }
    }
  }
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(soap->GetId("1", "2"), ESOAPHTTPException);  // slower than the total time-out
  // The reply is held back for 2000 ms and the total time-out is 300 ms. Ending within 1500 ms
  // shows that the time-out ended the call, not the late reply.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
}

TEST(OstrellasSoap, ReplyLongerThanTheLimitIsRefusedNotHeld) {
  FakeOstrellasService service;
  // Starts from the settings in force, so that the fake's address is kept and only the limit
  // changes.
  cem::TOstrellasSettings settings = cem::OstrellasSettings();
  settings.MaxReplyBytes = 2000;
  cem::SetOstrellasSettings(settings);  // the service puts the previous settings back
  // The first result alone, 5000 characters, exceeds the limit of 2000 bytes; "ok" with its
  // envelope stays below it.
  service.Script("InsertRecord", {Reply::Result(std::string(5000, 'x')), Reply::Result("ok")});
  auto soap = cem::GetWebServiceSoap();
  try {
    soap->InsertRecord(NumberedRecord());
    ADD_FAILURE() << "an overlong reply was taken";
  } catch (const ESOAPHTTPException& e) {
    ADD_FAILURE() << "a transport exception invites a retry: " << e.Message();
  } catch (const rtl::Exception& e) {
    // The message names the configured limit, so the reader can tell which setting stopped the
    // reply.
    EXPECT_NE(e.Message().find("longer than 2000 bytes"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(soap->InsertRecord(NumberedRecord()), "ok");  // a reply within the limit still passes
}

TEST(OstrellasSoap, LongTextsFromTheServiceAreCutInMessages) {
  FakeOstrellasService service;
  // The fault answers the first call and the long number the second, matching the order of the
  // expected starts. The closing "x" makes the second text no number at all.
  service.Script("GetId", {Reply::Fault(std::string(100000, 'f')),
                           Reply::Result(std::string(100000, '7') + "x")});
  auto soap = cem::GetWebServiceSoap();
  for (const char* expected_start :
       {"SOAP fault: fff", "TOstrellasHTTPRIO: the reply to GetId is not a number: 777"}) {
    try {
      soap->GetId("1", "2");
      ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
      EXPECT_TRUE(e.Message().starts_with(expected_start)) << e.Message().substr(0, 80);
      // Out of 100000 characters fewer than 500 may reach the message, while its beginning, which
      // says what went wrong, is kept.
      EXPECT_LT(e.Message().size(), 500u);
    }
  }
}

TEST(OstrellasSoap, TheEndpointComesFromTheSettingsAndOnlyHttpsLeavesTheMachine) {
  // This test runs without the fake, so it saves the process-wide settings itself and puts them
  // back at the end.
  const cem::TOstrellasSettings previous = cem::SetOstrellasSettings({});
  EXPECT_THROW(cem::GetWebServiceSoap(), rtl::Exception);  // no built-in host
  cem::TOstrellasSettings settings;
  // A host without a scheme is given https, as the two addresses below show.
  settings.ServiceHost = "service.example";
  cem::SetOstrellasSettings(settings);
  EXPECT_EQ(cem::OstrellasServiceAddress(false),
            "https://service.example/private/kestal_Data/WebService.asmx");
  EXPECT_EQ(cem::OstrellasServiceAddress(true),
            "https://service.example/private/kestal_Data/WebService.asmx?WSDL");
  EXPECT_NO_THROW(cem::GetWebServiceSoap());
  EXPECT_NO_THROW(cem::GetWebServiceSoap(true));
  // Plain http is refused for another host but accepted below for 127.0.0.1. The ftp address shows
  // that being local does not excuse a different scheme.
  EXPECT_THROW(cem::GetWebServiceSoap(false, "http://service.example/x.asmx"), rtl::Exception);
  EXPECT_THROW(cem::GetWebServiceSoap(false, "ftp://127.0.0.1/x"), rtl::Exception);
  EXPECT_NO_THROW(cem::GetWebServiceSoap(false, "http://127.0.0.1:9/x.asmx"));
  cem::SetOstrellasSettings(previous);
}

TEST(OstrellasSoap, SettingsAreReadFromTheirIniSection) {
  // The process id keeps test runs that go on at the same time from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ostrellas-" + std::to_string(::getpid()) + ".ini"))
                               .string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the ini is opened.
  std::ofstream(path)
      << "[MemorialService]\nServiceHost=https://service.example:8443\n"
         "ServiceNamespace=http://service.example/\nTotalTimeoutMs=5000\nMaxReplyBytes=65536\n";
  zin::TIniFile ini(path);
  const cem::TOstrellasSettings settings = cem::ReadOstrellasSettings(ini);
  std::remove(path.c_str());
  EXPECT_EQ(settings.ServiceHost, "https://service.example:8443");
  EXPECT_EQ(settings.ServiceNamespace, "http://service.example/");
  // WebHost and the connect time-out are absent from the file and keep their defaults, empty and
  // 15000.
  EXPECT_EQ(settings.WebHost, "");
  EXPECT_EQ(settings.ConnectTimeoutMs, 15000);
  EXPECT_EQ(settings.TotalTimeoutMs, 5000);
  EXPECT_EQ(settings.MaxReplyBytes, 65536);
  // Without a setting the limit is 4 MiB, that is 4194304 bytes.
  EXPECT_EQ(cem::TOstrellasSettings().MaxReplyBytes, 4L * 1024 * 1024);
}

TEST(OstrellasSoap, EachRemoteObjectTracesItsOwnGuidWhenMadeAndWhenTheLastReferenceGoes) {
  std::vector<std::string> lines;
  auto previous = zin::SetTraceSink([&](int, std::string_view text) { lines.emplace_back(text); });
  FakeOstrellasService service;
  auto first = cem::GetWebServiceSoap();
  auto second = cem::GetWebServiceSoap();
  // The copy shares the remote object with first, so making it traces nothing and resetting first
  // leaves the object alive.
  auto copy = first;
  first.reset();
  const size_t before_last_release = lines.size();
  copy.reset();
  second.reset();
  // The sink refers to the local lines, so it is taken out before the first ASSERT, which may
  // leave the test early.
  zin::SetTraceSink(previous);

  // Two lines for the two objects made, then one for copy.reset() and one for second.reset().
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(before_last_release, 2u);  // a released copy destroys nothing
  const std::string created = "Ostrellas Soap Service Created. GUID: ";
  const std::string destroyed = "Ostrellas Soap Service Destroyed. GUID: ";
  ASSERT_EQ(lines[0].rfind(created, 0), 0u);
  ASSERT_EQ(lines[2].rfind(destroyed, 0), 0u);
  const std::string guid1 = lines[0].substr(created.size(), 38);
  const std::string guid2 = lines[1].substr(created.size(), 38);
  EXPECT_NE(guid1, guid2);
  EXPECT_EQ(lines[2], destroyed + guid1 + ", Ref Count: 0");
  EXPECT_EQ(lines[3], destroyed + guid2 + ", Ref Count: 0");
}

}  // namespace
