// Taking back an unsaved occupant: its pending notes and links go with it,
// and the next save writes nothing of it; saved occupants are never dropped.
#include "cem/rules/QVNewOccupantRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

using DropTexts = std::vector<std::string>;

// The helpers put records into the store's caches and write nothing themselves. Rows reach the
// database with ApplyUpdates or SaveAndForget, which is what lets an occupant be taken back before
// that.
class QVNewOccupantRowsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY) values"
        " ('OAK', 'Oakwood', 'Oakwood', 'Y');");
    OpenStore();
  }

  // Occupants made here share cemetery OAK and number 7, so the level is what tells them apart and
  // must differ within a test. The reference points into the cache.
  TCEMoc& AddOccupant(std::int32_t level, const std::string& name) {
    auto* occupant = RuleRow<TCEMoc>(CemoccCache(Store())->Add());
    occupant->SetNewRecordData("OAK", "Oakwood", "A", "1", "", "", "", 7, level);
    occupant->SetOcclname(name);
    // Notes refer to their occupant by this generated id, whereas links use the cemetery code,
    // number and level. Both keys must be set for the pending rows to be found.
    occupant->SetOccupantId(Store().GenID("cemocc_occupantids", 1));
    FillBlankTexts(*occupant);
    return *occupant;
  }
  void AddNote(std::int32_t occupant_id, const std::string& text) {
    TCustomQvNote* note = QvNotesCache(Store())->Add();
    // With 0 the occupant id stays unset, which makes a note that belongs to no occupant.
    if (occupant_id != 0) note->SetOccupantId(occupant_id);
    note->SetNote(text);
    FillBlankTexts(*note);
  }
  // Adds two records for one occupant, a web link and a contact link, both tied to it by the
  // three-part key and not by the occupant id.
  void AddLinks(const TCEMoc& occupant, const std::string& url) {
    TCustomQvOccupantLink* link = QvOccupantLinksCache(Store())->Add();
    link->SetOcccemcode(occupant.GetOcccemcode());
    link->SetOccidnbr(occupant.GetOccidnbr());
    link->SetOcclevel(occupant.GetOcclevel());
    link->SetLinkUrl(url);
    link->SetLinkCaption("Memorial");
    TCustomQvContactsOccupant* contact = QvContactsOccupantsCache(Store())->Add();
    contact->SetContactId(42);
    contact->SetOcccemcode(occupant.GetOcccemcode());
    contact->SetOccidnbr(occupant.GetOccidnbr());
    contact->SetOcclevel(occupant.GetOcclevel());
  }
};

TEST_F(QVNewOccupantRowsTest, DroppingANewOccupantTakesItsPendingNotesAndLinksAndSavesNothingOfIt) {
  TCEMoc& kept = AddOccupant(1, "Kept");
  AddNote(kept.GetOccupantId(), "kept note");
  AddLinks(kept, "http://example.org/kept?id=1");
  TCEMoc& dropped = AddOccupant(2, "Dropped");
  // Read before the drop, because the record leaves the cache there and the last check still needs
  // the id.
  const std::int32_t dropped_id = dropped.GetOccupantId();
  AddNote(dropped_id, "dropped note 1");
  AddNote(dropped_id, "dropped note 2");
  AddLinks(dropped, "http://example.org/dropped");
  // Guards against a drop that takes too much: this note has no occupant id and must outlive the
  // dropped occupant.
  AddNote(0, "grave note without an occupant");

  EXPECT_TRUE(DropNewOccupant(Store(), "OAK", 7, 2));
  EXPECT_EQ(CemoccCache(Store())->Count(), 1);
  // Four notes were added and the two of the dropped occupant are gone. Of the two links and two
  // contact links one each remains, that of level 1.
  EXPECT_EQ(QvNotesCache(Store())->Count(), 2);
  EXPECT_EQ(QvOccupantLinksCache(Store())->Count(), 1);
  EXPECT_EQ(QvContactsOccupantsCache(Store())->Count(), 1);

  // The counts above cover the caches; saving now shows that no insert of a dropped record was
  // still waiting.
  Store().ApplyUpdates();
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), DropTexts{"Kept"});
  DropTexts notes = Committed("select NOTE from QV_NOTES");
  // The query has no order, so the notes are sorted before they are compared.
  std::sort(notes.begin(), notes.end());
  EXPECT_EQ(notes, (DropTexts{"grave note without an occupant", "kept note"}));
  EXPECT_EQ(Committed("select LINK_URL from QV_OCCUPANT_LINKS"),
            DropTexts{"http://example.org/kept?id=1"});
  EXPECT_EQ(Committed("select OCCLEVEL from QV_CONTACTS_OCCUPANTS"), DropTexts{"1"});
  EXPECT_EQ(
      Committed("select count(*) from QV_NOTES where OCCUPANT_ID = " + std::to_string(dropped_id)),
      DropTexts{"0"});
}

TEST_F(QVNewOccupantRowsTest, SavedOccupantsAndUnknownKeysAreLeftAlone) {
  TCEMoc& saved = AddOccupant(1, "Saved");
  AddNote(saved.GetOccupantId(), "saved note");
  AddLinks(saved, "http://example.org/saved");
  SaveAndForget();

  // Brings the saved occupant back into the cache, so that the drop below meets a loaded record
  // and not merely an unknown key.
  ASSERT_NE(TCEMoc::FindByPK(Store(), "OAK", 7, 1), nullptr);
  EXPECT_FALSE(DropNewOccupant(Store(), "OAK", 7, 1));
  // No occupant has level 9: an unknown key gives false as well, without an error.
  EXPECT_FALSE(DropNewOccupant(Store(), "OAK", 7, 9));
  EXPECT_EQ(CemoccCache(Store())->Count(), 1);

  // Saving again would carry out a deletion queued by the refused drops. The rows read afterwards
  // show that there was none.
  Store().ApplyUpdates();
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), DropTexts{"Saved"});
  EXPECT_EQ(Committed("select NOTE from QV_NOTES"), DropTexts{"saved note"});
  EXPECT_EQ(Committed("select LINK_URL from QV_OCCUPANT_LINKS"),
            DropTexts{"http://example.org/saved"});
}

}  // namespace
}  // namespace cem
