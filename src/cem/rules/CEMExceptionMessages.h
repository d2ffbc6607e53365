// The texts the desktop shows in place of raw database errors, read from
// SY_EXC_MESSAGES: a row pairs a constraint name and an action code with the
// message for the person.
//
// Reads on a transaction of its own on the connection's database, committed
// before the call returns; nothing of the connection's own transactions is
// touched. One thread, the connection's.
#pragma once

#include <optional>
#include <string>

namespace zin {
class TZinIbxDataModule;
}  // namespace zin

namespace cem {

// The first stored message (by row id) for `constraint` and, when `action`
// is not empty, that action code; nullopt when none is stored or the
// connection is not connected. Database errors propagate.
std::optional<std::string> ReadExceptionUserMessage(zin::TZinIbxDataModule& connection,
                                                    const std::string& constraint,
                                                    const std::string& action);

}  // namespace cem
