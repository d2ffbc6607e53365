// The answers of the graves workspace to the questions a grave's rules ask
// while a person edits it: alerts in the alert dialog, the "grave dash" and
// deed warnings as optional questions (each can be turned off), the
// occupants-change notice and the grave's own questions as plain messages.
// All go through the dialog service. UI thread only.
#pragma once

namespace cem {

class TCEMGraveBusinessRules;

// Hooks the rules' (and their grave's) question events to the dialogs; the
// rules keep the hooks until they are set again.
void AnswerGraveQuestionsWithDialogs(TCEMGraveBusinessRules& rules);

}  // namespace cem
