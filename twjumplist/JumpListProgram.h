#pragma once

#include <string>
#include <vector>

class TiXmlElement;

namespace twjumplist {

// The exit codes of the program (a negative code reaches the parent as 256 plus the code).
inline constexpr int kExitDone = 0;
inline constexpr int kExitArgumentCount = -1;
// The file cannot be opened, or it is not a regular file of the user that only the user may
// write.
inline constexpr int kExitCannotOpen = -2;
inline constexpr int kExitNoRoot = -3;
// There was a jump list to apply and it could not be applied; the old one stays.
inline constexpr int kExitNotApplied = 252;

class CJumpListManager;

// Reads the section's "appvalues" and the tasks of its "tasks" into the manager.
void readJumpListSection(const TiXmlElement& section, CJumpListManager& manager);

// Reads the "updatejumplistsection" under the root into a fresh manager and commits it.
// False only when there was a jump list to apply and the commit failed; true when it was
// applied or when there was nothing to apply.
bool applyJumpListSection(const TiXmlElement& root);

// The program: exactly one argument, the path of the jump-list file. Returns its exit code.
int main(const std::vector<std::string>& arguments);

}  // namespace twjumplist
