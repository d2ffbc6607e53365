/*
 * Installs handlers without captures that pass a question to a dialog and write the answer into
 * the caller's `result`. The rules' handler chooses the dialog by the question text, so the
 * wording of a message decides its route. The grave has a handler of its own, set only on the
 * grave the rules hold at the time of this call.
 */
#include "cem/ui/graves/QVMGWGraveQuestions.h"

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/StringList.h"

namespace cem {

void AnswerGraveQuestionsWithDialogs(TCEMGraveBusinessRules& rules) {
  rules.SetOnAskAlert([](rtl::TObject*, const rtl::TStringList& alerts, int& result) {
    result = zin::ShowAlertDialog(alerts);
  });
  rules.SetOnAskQuestion([](rtl::TObject*, const std::string& question,
                            const zin::TMsgDlgButtons& buttons, int& result) {
    if (TCEMGrave::IsGraveDashMsg(question)) {
      result = zin::ShowOptionalMessageDialog(question, zin::TMsgDlgType::mtConfirmation,
                                              {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
                                              zin::mrYes, "GRAVEDASH");
    } else if (question.rfind(TCEMGraveBusinessRules::kOccupantsChangeMsg, 0) != 0) {
      // rfind with position 0 returns 0 only for text that starts with kOccupantsChangeMsg. This
      // branch therefore takes each question that is neither that notice nor a dash message, and
      // it offers Yes and No whatever `buttons` asked for.
      result = zin::ShowOptionalMessageDialog(question, zin::TMsgDlgType::mtConfirmation,
                                              {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
                                              zin::mrYes, "DEED_WARNING");
    } else {
      result = zin::ShowMessageDialog(question, zin::TMsgDlgType::mtInformation, buttons);
    }
  });
  if (TCEMGrave* grave = rules.CEMGrave()) {
    grave->SetOnAskQuestion([](rtl::TObject*, const std::string& question, int& result) {
      result = zin::ShowMessageDialog(question, zin::TMsgDlgType::mtInformation,
                                      {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo});
    });
  }
}

}  // namespace cem
