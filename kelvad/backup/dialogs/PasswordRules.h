#pragma once
// The rule for a new backup password typed twice: at least kMinimumPasswordLength UTF-16
// units, and the two entries equal (letter case counts). Display-free; any thread.

#include <string>

namespace backupdialogs {

inline constexpr int kMinimumPasswordLength = 5;

enum class PasswordCheck { kAccepted, kTooShort, kDifferent };

PasswordCheck checkNewPassword(const std::u16string& password, const std::u16string& confirmation);

// The message that refuses the entries, in the current language; empty for kAccepted.
std::u16string passwordRefusalText(PasswordCheck check);

}  // namespace backupdialogs
