// The web GIS map view's addresses, form bodies and request memory.
#include "cem/ui/maps/QVGisMapRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace cem {
namespace {

TQVGisOptions GisTestOptions(std::string url = "http://gis.example.org/maps") {
  return TQVGisOptions{std::move(url), "1", "1,2,8", "FF0000"};
}

// The address keeps the case it was typed in; the project is the site's
// folder, in lower case, and stays one path segment whatever it holds.
TEST(QVGisMapRequest, SiteAddressJoinsWithOneSlashAndEncodesTheProject) {
  struct Case {
    const char* url;
    const char* project;
    const char* expected;
  };
  const Case cases[] = {
      {"HTTP://GIS.Example.org/CemMaps", "Main", "HTTP://GIS.Example.org/CemMaps/main/index.php"},
      {"http://gis.example.org/maps/", "Main", "http://gis.example.org/maps/main/index.php"},
      {"http://gis.example.org/maps", "", "http://gis.example.org/maps/index.php"},
      {"", "Main", "/main/index.php"},
      {"http://gis.example.org/maps", "St Mary's",
       "http://gis.example.org/maps/st%20mary's/index.php"},
      {"http://gis.example.org/maps", "a/b?c#d&e+f%",
       "http://gis.example.org/maps/a%2fb%3fc%23d%26e%2bf%25/index.php"},
      {"http://gis.example.org/maps", "Öst", "http://gis.example.org/maps/%c3%96st/index.php"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TQVGisMapRequests::SiteAddress(c.url, c.project), c.expected) << c.url;
  }
}

TEST(QVGisMapRequest, LocateEncodesEveryValueAndClearsTheSessionFirst) {
  TQVGisMapRequests requests(GisTestOptions());
  const TQVGisPost post = requests.LocateRequest("Main", "12,13", "Sec A Row 1", "{AB-1}");
  EXPECT_EQ(post.Url, "http://gis.example.org/maps/main/index.php");
  EXPECT_EQ(post.Body,
            "clearallsession=Yes&labelid=1&bubbleinfo=1%2c2%2c8&geoid=12%2c13&color=FF0000"
            "&sessionname=Sec+A+Row+1&sessionid=%7bAB-1%7d");
  EXPECT_TRUE(requests.DoingLocate());
  EXPECT_EQ(requests.Last(), post);
}

TEST(QVGisMapRequest, GravesKeepTheGeoIdCommasAndClearOnlyANewMap) {
  TQVGisMapRequests requests(GisTestOptions());
  const TQVGisPost added =
      requests.GravesRequest("Main", "12,13", "00FF00", "Sold & free", "{G}", true);
  EXPECT_EQ(added.Body,
            "labelid=1&bubbleinfo=1%2c2%2c8&geoid=12,13&color=00FF00"
            "&sessionname=Sold+%26+free&sessionid=%7bG%7d");
  const TQVGisPost fresh = requests.GravesRequest("Main", "12,13", "00FF00", "x", "{G}", false);
  EXPECT_EQ(fresh.Body.rfind("clearallsession=Yes&labelid=", 0), 0u) << fresh.Body;
  // A value smuggled into an id cannot add a field to the post.
  const TQVGisPost odd = requests.GravesRequest("Main", "7&color=1,8", "0", "x", "{G}", true);
  EXPECT_NE(odd.Body.find("geoid=7%26color%3d1,8&"), std::string::npos) << odd.Body;
  // With no plots the cemetery shown stays the project.
  EXPECT_EQ(requests.GravesRequest("", "", "0", "x", "{G}", true).Url,
            "http://gis.example.org/maps/main/index.php");
}

TEST(QVGisMapRequest, CemeteryPickedTwiceSendsOnceAndFixesTheCemetery) {
  TQVGisMapRequests requests(GisTestOptions());
  const auto first = requests.CemeteryPicked("East");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Url, "http://gis.example.org/maps/east/index.php");
  EXPECT_EQ(first->Body, "clearallsession=Yes&labelid=1&bubbleinfo=1%2c2%2c8");
  EXPECT_FALSE(requests.CemeteryPicked("East").has_value());
  // ShowMap always sends.
  EXPECT_EQ(requests.ShowMap("East"), *first);

  // A record of another cemetery leaves the picked one in place until a reset.
  EXPECT_FALSE(requests.RecordChanged("West"));
  EXPECT_EQ(requests.Project(), "East");
  requests.Reset();
  EXPECT_FALSE(requests.RecordChanged("West"));
  EXPECT_EQ(requests.Project(), "West");
}

TEST(QVGisMapRequest, RecordChangeAfterLocateLocatesAgain) {
  TQVGisMapRequests requests(GisTestOptions());
  requests.LocateRequest("Main", "1", "a", "{S}");
  EXPECT_TRUE(requests.RecordChanged("West"));
  EXPECT_EQ(requests.Project(), "West");
  requests.CemeteryPicked("Main");
  EXPECT_FALSE(requests.DoingLocate());
}

TEST(QVGisMapRequest, BlankAddressIsNotConfigured) {
  EXPECT_FALSE(TQVGisMapRequests(GisTestOptions("  ")).IsConfigured());
  EXPECT_FALSE(TQVGisMapRequests(GisTestOptions("")).IsConfigured());
  EXPECT_TRUE(TQVGisMapRequests(GisTestOptions()).IsConfigured());
}

}  // namespace
}  // namespace cem
