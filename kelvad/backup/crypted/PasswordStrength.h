#pragma once
// How strong the password of an encrypted disc is, as its page rates it while it is typed, and
// the rule for Next: at least kMinimumPasswordLength UTF-16 units and the confirmation equal
// (letter case counts). Display-free; any thread.
//
// Each UTF-16 unit falls into one of four classes by its general category in the suite's
// character table: a number (Nd, Nl, No), a lower-case letter (Ll), another letter (Lu, Lt,
// Lm, Lo), or anything else (unassigned units and the halves of a surrogate pair included).
// Units are not combined into pairs.

#include <string>
#include <string_view>

namespace crypted {

inline constexpr int kMinimumPasswordLength = 5;

enum class ECharacterClass { kDigit, kLowerCaseLetter, kOtherLetter, kOther };

ECharacterClass classOf(char16_t unit);

// 0 too short, 1 weak, 2 medium, 3 good, 4 strong: 4 from 14 units with three classes; up to
// 7 units 1 from 5 on, else 0; from 8 units 3, 2 or 1 for three (or four), two or one classes.
enum EPasswordStrength : int {
    kTooShort = 0,
    kWeak = 1,
    kMedium = 2,
    kGood = 3,
    kStrong = 4,
};
int ratePasswordStrength(std::u16string_view password);

// The text key and English text of a level (out of range: the too-short text).
struct SStrengthText {
    const char16_t* key;
    const char16_t* english;
};
SStrengthText strengthText(int level);

enum class ENextCheck { kAccepted, kTooShort, kDifferent };
// Too short is rated on the password alone; then the two must be equal.
ENextCheck checkNext(std::u16string_view password, std::u16string_view confirmation);

}  // namespace crypted
