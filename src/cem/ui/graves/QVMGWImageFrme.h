// TQVMGWImageFrame: the images page of the graves workspace, the grave's
// kind of image grid frame. Its rows are the grave's CEMIMAGE rows (TCEMimg)
// in the store's working cache; new files go into the grave's folder of the
// cemetery's image store. Before the workspace saves, BeforeSave draws the
// grave's image code and the rows' sequence numbers from the database and
// sets the grave's AttachmentsYn; after the save has committed,
// DeleteFilesAfterSave deletes the files the person removed and those the
// image store left behind (originals of a move). The grave and the rows are
// borrowed from the store; the workspace lets go of them (SetCemGrave
// (nullptr), ClearImages) before the store frees them. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cem/ui/images/ZinImg32Frame.h"

namespace cem {

class TCEMGrave;
class TCEMimg;
class TStorage;

class TQVMGWImageFrame : public TZinImg32Frame {
  Q_OBJECT

 public:
  // `store` (borrowed) holds the rows of a frame shown for no grave.
  TQVMGWImageFrame(QWidget* parent, TStorage& store);
  ~TQVMGWImageFrame() override;

  const std::string& CemCode() const { return FCemCode; }
  void SetCemCode(const std::string& value) { FCemCode = value; }
  std::int32_t ImageCode() const { return FImageCode; }
  void SetImageCode(std::int32_t value) { FImageCode = value; }
  TCEMGrave* CemGrave() const { return FCemGrave; }
  void SetCemGrave(TCEMGrave* value) { FCemGrave = value; }
  // True while adding a grave (asked of the workspace); a hook, since the
  // frame knows no workspace.
  void SetAddModeQuery(std::function<bool()> query) { FInAddMode = std::move(query); }

  void New() override;
  // Numbers the rows before the workspace saves (see the header comment).
  // Raises when the database cannot give the numbers; the save stops.
  void BeforeSave(TCEMGrave& cem_grave);
  void DeleteFilesAfterSave() override;
  // The save failed: the store's left-behind files stay where they are.
  void KeepFilesAfterFailedSave();
  void ClearImages();
  void FocusFirstRow();

 protected:
  void AfterImageImported() override;
  void DeleteBO(BO* bo) override;
  BO* AddNewBO(int row) override;
  std::string GetBOTitle(BO* bo) override;
  std::string GetBONewTitle(BO* bo) override;
  std::string GetBOCaption(BO* bo) override;
  std::string GetBOFileName(BO* bo) override;
  bool GetBOIsSecure(BO* bo) override;
  bool GetBOWebPublishing(BO* bo) override;
  void SetBOTitle(BO* bo, const std::string& text) override;
  void SetBONewTitle(BO* bo, const std::string& text) override;
  void SetBOCaption(BO* bo, const std::string& text) override;
  void SetBOFileName(BO* bo, const std::string& file_name, bool assign) override;
  void SetBOIsSecure(BO* bo, bool value) override;
  void SetBOWebPublishing(BO* bo, bool value) override;
  std::string GetDefaultImagePath() override;
  std::string GetSecuredImagePath() override;
  TZINCopyMode GetCopyMode() override;
  void RemoveEmptyBOs() override;
  void AfterSecureFlagToggled(BO* bo) override;
  void PrepareImageUtils(TZinImageUtils& store) override;

 private:
  void OnFileExists(const std::string& file_name);
  // The person's choice to show the "Title" column, kept in the user's
  // options ("IMAGES", "NewTitle"; shown by default).
  bool LoadNewTitleVisible();
  void SaveNewTitleVisible(bool visible) noexcept;
  bool InAddMode() const { return FInAddMode && FInAddMode(); }

  // The grave's store, else the one the frame was given.
  TStorage& Store() const;

  std::int32_t FTempImgSeq = 0;
  std::string FCemCode;
  std::int32_t FImageCode = 0;
  TCEMGrave* FCemGrave = nullptr;
  TStorage& FStore;
  std::string FDefaultImagePath;
  std::function<bool()> FInAddMode;
  std::vector<TZinFileDeletion> FStoreDeletions;
};

}  // namespace cem
