// The database procedures that give new image codes, image sequence numbers
// and map codes of a cemetery: on a fresh database and once rows use numbers.
#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/StoreDatabaseTest.h"

namespace cem {
namespace {

// The procedures run through the store's wrappers, on its transaction.
class ImageMapNumberProceduresTest : public StoreDatabaseTest {
 protected:
  int NewImageId(const std::string& cem_code) { return store_->CemimageNewId(cem_code, 1); }
  int NewImageSeq(const std::string& cem_code, int image_code) {
    return store_->CemimageNewPk(cem_code, image_code);
  }
  int NewMapId(const std::string& cem_code) { return store_->CemmapsNewId(cem_code, 3); }
};

TEST_F(ImageMapNumberProceduresTest, FreshDatabaseStartsImageAndMapCodesAtOneAndSequencesAtZero) {
  OpenStore();
  EXPECT_EQ(NewImageId("A"), 1);
  EXPECT_EQ(NewImageSeq("A", 1), 0);
  EXPECT_EQ(NewMapId("A"), 1);
}

TEST_F(ImageMapNumberProceduresTest, NumbersFollowTheHighestInUseOfTheCemetery) {
  Database().RunSql(
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ) values ('A', 4, 1);"
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ) values ('A', 4, 3);"
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ) values ('B', 9, 7);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, IMGCODE, MAPCODE) "
      "values ('A', 'R1', '0000000000001', '0000000000000', '0000000000000', "
      "'0000000000000', 6, 8);"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE) values ('A', 2);"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE) values ('C', 5);"
      "insert into CEMCF (CODE, IMGCODE) values ('C', 12);");
  OpenStore();
  struct Case {
    const char* cem_code;
    int image_id, map_id;
  };
  // The image and map codes of graves and the setup's image code count as used.
  const Case cases[] = {{"A", 7, 9}, {"B", 10, 1}, {"C", 13, 6}, {"Z", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cem_code);
    EXPECT_EQ(NewImageId(c.cem_code), c.image_id);
    EXPECT_EQ(NewMapId(c.cem_code), c.map_id);
  }
  EXPECT_EQ(NewImageSeq("A", 4), 4);
  EXPECT_EQ(NewImageSeq("A", 6), 0) << "the grave's code has no image yet";
  EXPECT_EQ(NewImageSeq("B", 4), 0);
  EXPECT_EQ(NewImageSeq("B", 9), 8);
}

}  // namespace
}  // namespace cem
