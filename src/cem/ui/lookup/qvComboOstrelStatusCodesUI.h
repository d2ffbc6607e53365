// The combos of the hosted publishing service's status codes: the desktop
// side of the status-code list (cem::QvComboOstrelStatusCodes(), which reads
// the codes and tells when the cemetery table changed).
//
// A list-box combo becomes a sorted, type-ahead list of the codes with their
// keys, whose text must be one of the codes and may be blank. A plain combo
// box (a grid cell's editor) gets the codes only, completes what is typed and
// refuses a text that is no code when the person leaves it. Configuring again
// rebuilds the list; the current text is not kept. UI thread only.
#pragma once

class QComboBox;

namespace zin {
class TCustomIncCombo;
}

namespace cem {

// Nothing for a combo that is not a TIncCombo.
void ConfigureOstrelStatusCodes(zin::TCustomIncCombo* combo);
void ReloadOstrelStatusCodes(zin::TCustomIncCombo* combo);
// Nothing for a null box.
void ConfigureOstrelStatusCodes(QComboBox* box);
void ReloadOstrelStatusCodes(QComboBox* box);

}  // namespace cem
