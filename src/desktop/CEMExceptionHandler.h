// The cemetery desktop's exception handler: the friendly texts of database
// constraints come from SY_EXC_MESSAGES of the open database, and two kinds
// of database user exception are turned into their texts. A failing lookup
// is logged and the original error is still shown. UI thread only.
#pragma once

#include "commons/ui/ZinExceptionHandler.h"

namespace zin {

class TCEMExceptionHandler : public TZINExceptionHandler {
 public:
  void LookupConstraintMessage(const std::string& constraint_name, const std::string& action_code,
                               std::string& friendly_text) override;
  void TranslateDatabaseException(bool& show_detail, bool& show_multiple, const std::exception& e,
                                  std::string& first_error_message_only, std::string& friendly_text) override;
};

}  // namespace zin
