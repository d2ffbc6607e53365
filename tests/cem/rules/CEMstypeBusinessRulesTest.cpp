// Site types, the folders new images are filed in, and a cemetery's default
// image folder with its three refusals.
#include "cem/rules/CEMstypeBusinessRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cem/ddl/CemplotModels.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Checks where images are filed and how site types are found, on one shared seed. OAK has a usable
// image folder, PIN points to a folder entry that says n/a, and ELM points to number 9, which has
// no entry. The tests build relative paths from a grave or a cemetery, ask for the default folder
// and its errors, list the cemeteries lacking one, and look up a site type by name and by key.
class CEMstypeBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '/srv/images');"
        "insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (2, 'n/a');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, "
        "DEFAULTIMGSEARCHPATHNBR,"
        " SECUREDIMGSEARCHPATHNBR) values ('OAK', 'Oak Hill: North', 'Oak Hill', 'Section', 'Lot', "
        "1, 6);"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
        " ('PIN', 'Pine', 'Pine', 2);"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
        " ('ELM', 'Elm', 'Elm', 9);"
        "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER)"
        " values (3, 'Lawn', 'n/a', 'LAWN');");
  }
};

TEST_F(CEMstypeBusinessRulesStoreTest, ImagesAreFiledUnderTheCemeteryAndTheGrave) {
  TStorage& store = OpenStore();
  TCemplot plots(nullptr);
  TCustomCemplot* grave = plots.Add();
  grave->SetCode("OAK");
  grave->SetLevel1("Oak Hill");
  // Levels are packed into their stored form first; the path shows them unpacked, as A and 12.
  grave->SetLevel2(TCEMGraveUtils::PackCemLevel("a"));
  grave->SetLevel3(TCEMGraveUtils::PackCemLevel("12"));
  TQvGraveImageRelativeFilePathGenerator for_grave;
  // The grave is handed over through a field and read when Execute runs, so the same generator
  // gives a different path once the grave's code changes.
  for_grave.CemGrave = grave;
  // The cemetery folder comes from the full name, with the colon replaced by an underscore, while
  // the grave folder starts with the level 1 name.
  EXPECT_EQ(for_grave.Execute(), "cemeteries/Oak Hill_ North/graves/Oak Hill-A-12/");
  // With a code that has no cemetery setup, the folder unassigned stands in and the grave part
  // stays the same.
  grave->SetCode("NONE");
  EXPECT_EQ(for_grave.Execute(), "cemeteries/unassigned/graves/Oak Hill-A-12/");

  TQvCemeteryImageRelativeFilePathGenerator for_cemetery;
  for_cemetery.Cemetery = TCEMSetup::FindByPK("OAK");
  EXPECT_EQ(for_cemetery.Execute(), "cemeteries/Oak Hill_ North/");
  for_cemetery.Cemetery = nullptr;
  const std::string dated = for_cemetery.Execute();
  // Only the number of separators is checked, as the text itself is not fixed.
  EXPECT_EQ(std::count(dated.begin(), dated.end(), '/'), 3) << "without a cemetery: " << dated;
  (void)store;
}

TEST_F(CEMstypeBusinessRulesStoreTest, DefaultImagePathNeedsASetupAndAFolder) {
  OpenStore();
  // The folder is stored without a closing slash and returned with one, so a file name can be
  // appended directly.
  EXPECT_EQ(TCemDefaultImagePath::GetDefaultImagePathForCemCode(Store(), "OAK"), "/srv/images/");
  // The secured folder is returned as its number, and no entry 6 has to exist for that.
  EXPECT_EQ(TCemDefaultImagePath::GetSecuredImageNbrForCemcode(Store(), "OAK"), 6);
  struct Case {
    const char* code;
    const char* message;
  };
  // The three failures are told apart: no setup row for XYZ, a number without a folder entry for
  // ELM, and an entry holding the placeholder n/a for PIN.
  constexpr Case kCases[] = {
      {"XYZ",
       "Cemetery setup not found for cemetery code XYZ.  Please make sure this cemetery code is "
       "correct in the cemetery setup primary task."},
      {"ELM",
       "Default image path has not been set for cemetery Elm.  Please set the default image path "
       "in the cemetery setup primary task."},
      {"PIN",
       "The default image path for this cemetery is not set. You will not be able to add or edit "
       "graves until the image paths are set in cemetery setup. Please go to cemetery setup and "
       "select a default image path."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    try {
      TCemDefaultImagePath::GetDefaultImagePathForCemCode(Store(), c.code);
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The loop above compares messages through the base class; these checks pin the exception types
  // that callers can catch.
  EXPECT_THROW(TCemDefaultImagePath::GetDefaultImagePathForCemCode(Store(), "ELM"),
               EDefaultImagePathNotFoundException);
  EXPECT_THROW(TCemDefaultImagePath::GetDefaultImagePathForCemCode(Store(), "PIN"),
               EDefaultImagePathException);
  EXPECT_THROW(TCemDefaultImagePath::GetSecuredImageNbrForCemcode(Store(), "XYZ"),
               EDefaultImagePathNotFoundException);
}

// The grave workspace warns of these cemeteries when it opens.
TEST_F(CEMstypeBusinessRulesStoreTest, CemeteriesWithoutTheirImageFolderAreListedInCodeOrder) {
  OpenStore();
  // Every entry begins with a line break, and an empty result means that nothing is missing. Elm
  // comes first although Pine was seeded before it.
  EXPECT_EQ(MissingImageFolderLines(Store()),
            "\r\nCemetery: Elm - Image Directory\r\nCemetery: Pine - Image Directory");
  Database().RunSql("update CEMCF set DEFAULTIMGSEARCHPATHNBR = 1 where CODE in ('ELM', 'PIN')");
  // The update went straight to the database, so rows loaded earlier have to be dropped before the
  // new folder numbers can be seen.
  Store().ClearModels();
  EXPECT_EQ(MissingImageFolderLines(Store()), "");
}

TEST_F(CEMstypeBusinessRulesStoreTest, SiteTypeFoundByNameThroughTheUpperCaseColumn) {
  OpenStore();
  TCEMstyp* lawn = TCEMstyp::FindByName(Store(), "lawn");
  ASSERT_NE(lawn, nullptr);
  EXPECT_EQ(lawn->GetSitetypecode(), 3);
  EXPECT_EQ(lawn->GetSitetypedescStr(), "");
  ASSERT_NE(TCEMstyp::FindByName(Store(), "Lawn"), nullptr) << "now in the working cache";
  // Both finders return the same object, not two copies of the row.
  EXPECT_EQ(TCEMstyp::FindByName(Store(), "Lawn"), TCEMstyp::FindByPK(Store(), 3));
  EXPECT_EQ(TCEMstyp::FindByPK(Store(), 4), nullptr);
}

}  // namespace
}  // namespace cem
