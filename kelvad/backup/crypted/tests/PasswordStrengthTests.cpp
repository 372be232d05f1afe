// The encrypted disc's password rating: the levels by length and classes, the rule for Next,
// and the classes of characters beside Python's unicodedata (the system's Python, whose
// Unicode data is newer than the suite's table).
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/crypted/PasswordStrength.h"
#include "vanto/core/UnicodeTable.h"

namespace {

using crypted::ECharacterClass;

struct SRated {
    std::u16string password;
    int level;
};

TEST(PasswordStrength, RatesByLengthFirstAndThenByClasses) {
    const std::vector<SRated> table = {
        {u"", crypted::kTooShort},
        {u"abcd", crypted::kTooShort},
        {u"ab1!", crypted::kTooShort},
        {u"abcde", crypted::kWeak},
        {u"ABCDE", crypted::kWeak},
        // Seven units of four classes: length rules first.
        {u"aB1!xY2", crypted::kWeak},
        {u"abcdefgh", crypted::kWeak},
        {u"abcd1234", crypted::kMedium},
        {u"abcd12!?", crypted::kGood},
        {u"aB1!aB1!", crypted::kGood},
        {u"abcdef123456!", crypted::kGood},
        {u"abcdef123456!?", crypted::kStrong},
        {u"ABCDEF123456!?", crypted::kStrong},
        // Fourteen units of two classes stay medium.
        {u"abcdefg1234567", crypted::kMedium},
        {u"aaaaaaaaaaaaaaaaaaaa", crypted::kWeak},
        // Letters of other scripts: Greek small and capital, Han (other letter), Arabic-Indic
        // digits, an ideographic space (other).
        {u"\u03b1\u03b2\u03b3\u0394\u0395\u0396\u0661\u0662", crypted::kGood},
        {u"\u4e2d\u6587\u5bc6\u7801\u5f88\u957f\u4e86", crypted::kWeak},
        {u"\u4e2d\u6587\u5bc6\u7801\u3000\u3000\u3000\u3000", crypted::kMedium},
        // A surrogate pair counts as two units of the class other.
        {u"abc\U0001F600", crypted::kWeak},
        {u"abcdefg\U0001F600", crypted::kMedium},
    };
    for (const SRated& row : table) {
        EXPECT_EQ(crypted::ratePasswordStrength(row.password), row.level)
            << std::string(row.password.begin(), row.password.end());
    }
}

TEST(PasswordStrength, EachLevelHasItsText) {
    const std::map<int, std::u16string> keys = {
        {0, u"passwordStrength.tooshort"}, {1, u"passwordStrength.weak"},
        {2, u"passwordStrength.medium"},   {3, u"passwordStrength.good"},
        {4, u"passwordStrength.strong"},   {-1, u"passwordStrength.tooshort"}};
    for (const auto& [level, key] : keys) {
        EXPECT_EQ(crypted::strengthText(level).key, key) << level;
    }
    EXPECT_EQ(std::u16string(crypted::strengthText(4).english), u"Strong");
    EXPECT_EQ(std::u16string(crypted::strengthText(0).english), u"Too short");
}

TEST(PasswordStrength, NextWantsFiveUnitsAndTheSameConfirmation) {
    using crypted::ENextCheck;
    EXPECT_EQ(crypted::checkNext(u"", u""), ENextCheck::kTooShort);
    EXPECT_EQ(crypted::checkNext(u"abcd", u"abcd"), ENextCheck::kTooShort);
    EXPECT_EQ(crypted::checkNext(u"abcde", u"abcde"), ENextCheck::kAccepted);
    EXPECT_EQ(crypted::checkNext(u"abcde", u"abcdE"), ENextCheck::kDifferent);
    EXPECT_EQ(crypted::checkNext(u"abcde", u""), ENextCheck::kDifferent);
    // Too short is told before a mismatch.
    EXPECT_EQ(crypted::checkNext(u"abc", u"xyz"), ENextCheck::kTooShort);
}

// -- Beside Python's unicodedata --

// The classes Python gives the code units (hexadecimal, one per line on its input).
std::vector<char> pythonClasses(const std::vector<char16_t>& units) {
    const std::string script =
        "import sys, unicodedata\n"
        "out = []\n"
        "for line in sys.stdin:\n"
        "    c = unicodedata.category(chr(int(line, 16)))\n"
        "    out.append('d' if c[0] == 'N' else 'l' if c == 'Ll' else 'L' if c[0] == 'L' "
        "else 'o')\n"
        "print(''.join(out))\n";
    const std::string input = std::string(::testing::TempDir()) + "password-units.txt";
    {
        std::FILE* const file = std::fopen(input.c_str(), "w");
        if (file == nullptr) {
            return {};
        }
        for (const char16_t unit : units) {
            std::fprintf(file, "%x\n", static_cast<unsigned>(unit));
        }
        std::fclose(file);
    }
    const std::string command =
        "python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\" < '" + input + "'";
    std::FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string output;
    char buffer[65536];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    ::pclose(pipe);
    std::remove(input.c_str());
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    return std::vector<char>(output.begin(), output.end());
}

char letterOf(ECharacterClass kind) {
    switch (kind) {
        case ECharacterClass::kDigit:
            return 'd';
        case ECharacterClass::kLowerCaseLetter:
            return 'l';
        case ECharacterClass::kOtherLetter:
            return 'L';
        case ECharacterClass::kOther:
            break;
    }
    return 'o';
}

TEST(PasswordStrength, ClassesOfATableOfCharactersAgreeWithPython) {
    // Each class from several scripts and every category of the rule: ASCII, Latin-1 and
    // Latin Extended letters, the title-case Dz, modifier letters, Greek, Cyrillic, Armenian,
    // Hebrew, Arabic, Devanagari, Thai, Han, Hiragana, Hangul; decimal digits of five
    // scripts, Roman numerals (Nl), superscripts and fractions (No); punctuation, symbols,
    // currency, combining marks, spaces, controls, format characters, private use and the
    // surrogate halves.
    const std::vector<char16_t> table = {
        u'a',   u'z',   u'A',   u'Z',   0x00DF, 0x00E9, 0x00C9, 0x0101, 0x0100, 0x01C5,
        0x01C8, 0x02B0, 0x02C6, 0x03B1, 0x0391, 0x03C9, 0x0430, 0x0410, 0x0451, 0x0561,
        0x0531, 0x05D0, 0x0627, 0x0905, 0x0E01, 0x4E2D, 0x3042, 0xAC00, 0x3005, u'0',
        u'9',   0x0660, 0x0966, 0x0E50, 0xFF10, 0x2160, 0x216F, 0x3007, 0x00B2, 0x00BD,
        0x2460, u'!',   u'-',   u'_',   u'(',   u'@',   u'+',   u'$',   0x20AC, 0x00A9,
        0x0300, 0x0903, 0x20DD, u' ',   0x00A0, 0x3000, 0x2028, 0x2029, 0x0009, 0x007F,
        0x200D, 0x00AD, 0xE000, 0xF8FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF,
    };
    const std::vector<char> python = pythonClasses(table);
    ASSERT_EQ(python.size(), table.size()) << "python3 gave no answer";
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(letterOf(crypted::classOf(table[i])), python[i])
            << "U+" << std::hex << static_cast<unsigned>(table[i]);
    }
}

TEST(PasswordStrength, EveryUnitTheTableAssignsHasPythonsClass) {
    // Units Unicode moved to another class after the table's version (4.0.0): the ordinal
    // indicators, glottal stop, subscript and superscript small letters became modifier or
    // other letters, two signs became modifier letters, Georgian Mkhedruli became small
    // letters, two Mongolian letters marks, turned F and reversed one hundred capital letters.
    const std::vector<std::pair<char16_t, char16_t>> moved = {
        {0x00AA, 0x00AA}, {0x00BA, 0x00BA}, {0x0294, 0x0294}, {0x02EC, 0x02EC},
        {0x0374, 0x0374}, {0x10D0, 0x10F8}, {0x1885, 0x1886}, {0x1D62, 0x1D6A},
        {0x2071, 0x2071}, {0x207F, 0x207F}, {0x2132, 0x2132}, {0x2183, 0x2183}};
    const auto isMoved = [&](char16_t unit) {
        for (const auto& [first, last] : moved) {
            if (unit >= first && unit <= last) {
                return true;
            }
        }
        return false;
    };
    std::vector<char16_t> units;
    for (std::int32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (vanto::unicodeTable.category(unit) != 0) {
            units.push_back(static_cast<char16_t>(unit));
        }
    }
    ASSERT_GT(units.size(), 40000u);
    const std::vector<char> python = pythonClasses(units);
    ASSERT_EQ(python.size(), units.size()) << "python3 gave no answer";
    std::ostringstream differing;
    int count = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char ours = letterOf(crypted::classOf(units[i]));
        if (ours != python[i] && !isMoved(units[i])) {
            if (++count <= 20) {
                differing << " U+" << std::hex << static_cast<unsigned>(units[i]) << " " << ours
                          << "/" << python[i];
            }
        }
    }
    EXPECT_EQ(count, 0) << differing.str();
}

}  // namespace
