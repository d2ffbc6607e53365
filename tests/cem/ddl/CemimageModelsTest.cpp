// The image tables on a fresh database: CEMQVIMG and CEMIMAGE (image links,
// keyed by cemetery code, image code and sequence, which the caller sets) and
// CEMIMGSP (image search paths, whose numbers are generated).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimageStore.h"
#include "cem/ddl/CemimgspModels.h"
#include "cem/ddl/CemimgspStore.h"
#include "cem/ddl/CemqvimgModels.h"
#include "cem/ddl/CemqvimgStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

using CemimageModelsTest = TracingStoreTest;

// Fills the columns that both image link tables share.
template <class Link>
void FillLink(Link* link, int sequence) {
  // The template needs nothing but these setters, so it serves both row classes. Code, image code
  // and sequence form the key, and only the sequence varies between calls, so two links in the
  // same table need different ones.
  link->SetImgcemcode("A");
  link->SetImgcode(4);
  link->SetImgseq(sequence);
  link->SetImgtitle("Stone");
  // The apostrophe is deliberate: it must be doubled in the SQL literal, or it would end the text
  // early.
  link->SetImgcaption("It's the stone");
  link->SetImgsearchpathnbr(2);
  link->SetImgfilename("g/stone.jpg");
  link->SetImgmastercode(0);
  link->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30));
  link->SetLastedituser("SYSDBA");
}

TEST_F(CemimageModelsTest, NewLinksAreInsertedWithTheirTablesColumns) {
  TStorage& store = OpenStore();
  FillLink(CemqvimgCache(store)->Add(), 1);
  TCustomCemimage* image = CemimageCache(store)->Add();
  FillLink(image, 2);
  // The four columns from here on exist in CEMIMAGE only and come last in its insert.
  image->SetSecuredimgsearchpathnbr(3);
  image->SetWebPublishingyn("y");
  image->SetCemimageid(9);
  image->SetNewImgtitle("Stone 2");
  ClearTraces();

  store.ApplyUpdates();

  // CEMQVIMG comes before CEMIMAGE in the unit of work.
  EXPECT_EQ(statements_,
            (Lines{"insert into CEMQVIMG     (IMGCEMCODE,IMGCODE,IMGSEQ,IMGTITLE,IMGCAPTION,"
                   "IMGSEARCHPATHNBR,IMGFILENAME,IMGMASTERCODE,LASTEDITDATE,LASTEDITUSER)"
                   "values ('A',4,1,'Stone','It''s the stone',2,'g/stone.jpg',0,"
                   "'2024-05-01 10:20:30','SYSDBA')",
                   "insert into CEMIMAGE     (IMGCEMCODE,IMGCODE,IMGSEQ,IMGTITLE,IMGCAPTION,"
                   "IMGSEARCHPATHNBR,IMGFILENAME,IMGMASTERCODE,LASTEDITDATE,LASTEDITUSER,"
                   "SECUREDIMGSEARCHPATHNBR,WEB_PUBLISHINGYN,CEMIMAGEID,NEW_IMGTITLE)"
                   "values ('A',4,2,'Stone','It''s the stone',2,'g/stone.jpg',0,"
                   "'2024-05-01 10:20:30','SYSDBA',3,'y',9,'Stone 2')"}));
  // The doubled apostrophe belongs to the statement alone; the stored text has a single one.
  EXPECT_EQ(Committed("select IMGCAPTION from CEMQVIMG"), Lines{"It's the stone"});
  EXPECT_EQ(Committed("select IMGSEQ || WEB_PUBLISHINGYN || NEW_IMGTITLE from CEMIMAGE"),
            Lines{"2yStone 2"});
}

TEST_F(CemimageModelsTest, ForeignKeyFindersAndRenumberingOfALoadedImage) {
  // Two images have the secured path 0, one in cemetery A and one in B, and the third has path 3.
  // Each finder below therefore has a row to leave out.
  Database().RunSql(
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGTITLE, SECUREDIMGSEARCHPATHNBR) "
      "values ('A', 4, 1, 'open', 0);"
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGTITLE, SECUREDIMGSEARCHPATHNBR) "
      "values ('A', 4, 2, 'secured', 3);"
      "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGTITLE, SECUREDIMGSEARCHPATHNBR) "
      "values ('B', 1, 1, 'elsewhere', 0);");
  TStorage& store = OpenStore();

  // Secured path 0: every image under no secured search path.
  TCemimage* open = TCemimage_BySecuredimgsearchpathnbrFK(store, 0);
  // Zero is looked up like any other number and the search spans all cemeteries, which gives A's
  // and B's open images.
  ASSERT_EQ(open->Count(), 2);
  // The finder's order is not part of the test, so both titles are only checked for not being the
  // secured one.
  EXPECT_NE(open->GetItem(0)->GetImgtitle(), "secured");
  EXPECT_NE(open->GetItem(1)->GetImgtitle(), "secured");
  // Cemetery A has the open and the secured image, whatever their search paths.
  EXPECT_EQ(TCemimage_ByImgcemcodeFK(store, "A")->Count(), 2);

  TCustomCemimage* secured = TCustomCemimage_ByPK(store, "A", 4, 2);
  ASSERT_NE(secured, nullptr);
  // Changes a part of the key. The row has to be found by the old sequence, so the update says set
  // 5 where 2; the new value would match nothing.
  secured->SetImgseq(5);
  ClearTraces();
  store.ApplyUpdates();

  EXPECT_EQ(statements_, Lines{"update CEMIMAGE    set IMGSEQ = 5  where  IMGCEMCODE = 'A' and "
                               "IMGCODE = 4 and IMGSEQ = 2"});
  EXPECT_EQ(Committed("select IMGSEQ from CEMIMAGE where IMGTITLE = 'secured'"), Lines{"5"});
}

TEST_F(CemimageModelsTest, NewSearchPathsDrawTheirNumbersInListOrderAndRewriteNoLink) {
  TStorage& store = OpenStore();
  TCustomCemimgsp* first = CemimgspCache(store)->Add();
  first->SetImgsearchpath("/images/first");
  TCustomCemimgsp* second = CemimgspCache(store)->Add();
  second->SetImgsearchpath("/images/second");
  EXPECT_EQ(first->GetImgsearchpathnbr(), -1);
  EXPECT_EQ(second->GetImgsearchpathnbr(), -2);
  // A number drawn directly is used up: the new paths get the next ones.
  EXPECT_EQ(NextValueFor_cemimgsp_ids(store), 1);
  // The link points at the first path's temporary number, which is what an employee's number would
  // be replaced for.
  TCustomCemimage* link = CemimageCache(store)->Add();
  link->SetImgcemcode("A");
  link->SetImgsearchpathnbr(-1);

  store.ApplyUpdates();

  // The direct draw took 1, so the path that was -1 becomes 2 and the one that was -2 becomes 3.
  EXPECT_EQ(Committed("select IMGSEARCHPATHNBR || ' ' || IMGSEARCHPATH from CEMIMGSP "
                      "order by IMGSEARCHPATHNBR"),
            (Lines{"2 /images/first", "3 /images/second"}));
  // Here the link keeps -1 after saving. A caller that wants a link to a new path has to save the
  // path first and then set the real number in the link.
  EXPECT_EQ(Committed("select IMGSEARCHPATHNBR from CEMIMAGE"), Lines{"-1"})
      << "only the cascade tables rewrite their children";
}

}  // namespace
}  // namespace cem
