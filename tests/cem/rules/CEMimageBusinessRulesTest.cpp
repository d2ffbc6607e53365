// Image rows: the stored name resolved against the cemetery's image folder,
// the secured mark and the publishing flag.
#include "cem/rules/CEMimageBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/ddl/CemimageStore.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

class CEMimageBusinessRulesTest : public RulesStoreTest {};

TEST_F(CEMimageBusinessRulesTest, FileNameIsResolvedAgainstTheCemeteryFolder) {
  UseEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
  Database().RunSql(
      "insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '/srv/images');"
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
      " ('OAK', 'Oak', 'Oak', 1);");
  TStorage& store = OpenStore();
  auto& image = *static_cast<TCEMimg*>(CemimageCache(store)->Add());
  image.SetImgcemcode("OAK");
  EXPECT_EQ(image.GetImageFileName(), "") << "no file";
  struct Case {
    const char* stored;
    const char* resolved;
  };
  constexpr Case kCases[] = {{"graves/a.jpg", "/srv/images/graves/a.jpg"},
                             {"/home/x/a.jpg", "/home/x/a.jpg"},
                             {"C:\\img\\a.jpg", "C:\\img\\a.jpg"},
                             {"\\\\server\\share\\a.jpg", "\\\\server\\share\\a.jpg"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    image.SetImageFileName(c.stored);
    EXPECT_EQ(image.GetImgfilename(), c.stored);
    EXPECT_EQ(image.GetImageFileName(), c.resolved);
  }

  EXPECT_FALSE(image.IsSecure());
  image.SetSecuredimgsearchpathnbr(1);
  EXPECT_TRUE(image.IsSecure());
  image.SetWebPublishingBool(true);
  EXPECT_EQ(image.GetWebPublishingyn(), "y");
  image.SetWebPublishingyn("YES");
  EXPECT_TRUE(image.GetWebPublishingBool());
}

TEST_F(CEMimageBusinessRulesTest, AMissingCemeteryFolderRaises) {
  Database().RunSql("insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');");
  OpenStore();
  TCemimage list(nullptr, TCEMimg::StaticClassInfo());
  auto& image = *static_cast<TCEMimg*>(list.Add());
  image.SetImgcemcode("OAK");
  image.SetImgfilename("a.jpg");
  EXPECT_THROW(image.GetImageFileName(), EDefaultImagePathNotFoundException);
}

}  // namespace
}  // namespace cem
