/*
 * Rates a password by its length and by how many of four character classes occur in it. classOf
 * sorts a single unit, ratePasswordStrength gathers the classes seen and turns them into a level,
 * and strengthText gives that level's text. checkNext uses the same rating, so the label and Next
 * agree on what is too short.
 */
#include "kelvad/backup/crypted/PasswordStrength.h"

#include <array>

#include "vanto/core/UnicodeTable.h"

namespace crypted {

namespace {

// The major classes of the table's category byte (its high four bits).
constexpr std::uint8_t kLetterClass = 0x1;
constexpr std::uint8_t kNumberClass = 0x3;
constexpr std::uint8_t kLowerCaseLetter = 0x12;

constexpr std::size_t kStrongLength = 14;
constexpr std::size_t kShortLength = 7;
constexpr std::size_t kStrongClasses = 3;

}  // namespace

ECharacterClass classOf(char16_t unit) {
    const std::uint8_t category = vanto::unicodeTable.category(static_cast<std::int32_t>(unit));
    // Compared as a whole byte before the shift: 0x12 >> 4 is 0x1, so the switch would take a
    // lower-case letter for another letter.
    if (category == kLowerCaseLetter) {
        return ECharacterClass::kLowerCaseLetter;
    }
    switch (category >> 4) {
        case kLetterClass:
            return ECharacterClass::kOtherLetter;
        case kNumberClass:
            return ECharacterClass::kDigit;
        default:
            return ECharacterClass::kOther;
    }
}

int ratePasswordStrength(std::u16string_view password) {
    // Indexed by the value of ECharacterClass, 0 to 3; a further class needs a larger array.
    std::array<bool, 4> seen{};
    for (const char16_t unit : password) {
        seen[static_cast<std::size_t>(classOf(unit))] = true;
    }
    std::size_t classes = 0;
    for (const bool present : seen) {
        classes += present ? 1 : 0;
    }
    const std::size_t length = password.size();
    // "abcdef123456!?" has 14 units and three classes and is strong; without the last unit it has
    // 13 and falls through to good.
    if (length >= kStrongLength && classes >= kStrongClasses) {
        return kStrong;
    }
    // Short passwords are capped at weak whatever their classes: "aB1!xY2" has all four, but only
    // 7 units.
    if (length <= kShortLength) {
        return length >= static_cast<std::size_t>(kMinimumPasswordLength) ? kWeak : kTooShort;
    }
    if (classes >= kStrongClasses) {
        return kGood;
    }
    return classes == 2 ? kMedium : kWeak;
}

SStrengthText strengthText(int level) {
    switch (level) {
        case kStrong:
            return {u"passwordStrength.strong", u"Strong"};
        case kGood:
            return {u"passwordStrength.good", u"Good"};
        case kMedium:
            return {u"passwordStrength.medium", u"Medium"};
        case kWeak:
            return {u"passwordStrength.weak", u"Weak"};
        default:
            return {u"passwordStrength.tooshort", u"Too short"};
    }
}

ENextCheck checkNext(std::u16string_view password, std::u16string_view confirmation) {
    // Tested before the comparison, so two equal but short entries, or two empty ones, are not
    // accepted.
    if (ratePasswordStrength(password) == kTooShort) {
        return ENextCheck::kTooShort;
    }
    return password == confirmation ? ENextCheck::kAccepted : ENextCheck::kDifferent;
}

}  // namespace crypted
