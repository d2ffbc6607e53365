/*
 * Fills a standalone genealogy frame with a made-up family and saves its picture, without touching
 * a database; the controls are found by object name, so the names in the two tables must match
 * those of the frame.
 */
#include "cem/ui/gallery/AssignGallery.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

#include "cem/ui/people/QVMCWPersonalFrme.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

bool RenderAssignScreens(const QString& folder) {
  TQVMCWPersonalFrame frame;
  frame.setObjectName("ContactGenealogy");
  const std::pair<const char*, const char*> edits[] = {
      {"edtMothersMaidenName", "Ellen Parker"}, {"edtMothersmother", "Ruth Parker"},
      {"edtMothersFather", "Samuel Parker"},    {"edtFathersName", "John Smith"},
      {"edtFathersMother", "Mary Smith"},       {"edtFathersFather", "Thomas Smith"},
      {"edtSpouse", "Margaret Smith"},          {"edtFormerName", "Robert Smith Jr."},
  };
  for (const auto& [name, text] : edits) {
    // A name that isn't found is passed over, so after a control is renamed its sample text is
    // simply absent from the picture.
    if (auto* edit = frame.findChild<QLineEdit*>(name)) edit->setText(text);
  }
  const std::pair<const char*, const char*> memos[] = {
      {"memChildren", "Anne Smith (1962)\nPeter Smith (1965)"},
      {"memSiblings", "Clara Jones"},
      {"memRelatives", "Cousins in Salem"},
      {"memGenealogyNotes", "Family came from Ohio in 1890."},
  };
  for (const auto& [name, text] : memos) {
    if (auto* memo = frame.findChild<QPlainTextEdit*>(name)) memo->setPlainText(text);
  }
  frame.resize(620, 420);
  // The result reports only whether the picture was saved.
  return zin::screens::SaveWidget(frame, folder, "contact-genealogy");
}

}  // namespace cem
