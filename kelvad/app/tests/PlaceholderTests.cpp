// Placeholder expansion: the three passes over the table, with values that count how often
// they are asked for; and the application object's own values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kelvad/app/Placeholders.h"

namespace {

// Values of a fixed task: a DVD in the current drive, a CD as the source, a data disc.
class CCountingValues final : public IPlaceholderValues {
public:
    vanto::String ProjectTypeText(std::int32_t) override { return ask("PROJECTTYPE", "Data Disc"); }
    vanto::String MediumTypeText(std::int32_t hint) override {
        return ask("MEDIUMTYPE", hint == 14 ? "Blu-ray Disc" : "DVD");
    }
    vanto::String SourceMediumTypeText(std::int32_t) override {
        return ask("SOURCE_MEDIUMTYPE", "CD");
    }
    // Brings in a placeholder of its own, as the localised content texts do.
    vanto::String ContentTypeText(std::int32_t) override {
        return ask("CONTENTTYPE", "Data-%MEDIUMTYPE%");
    }
    vanto::String DriveText() override { return ask("DRIVE", "/dev/sr0 (TARNWELL WRITER)"); }
    vanto::String SourceDriveText() override { return ask("SOURCE_DRIVE", ""); }
    vanto::String ProductName() override { return ask("APP", "Quilmont Tarnwell Suite 2017"); }
    vanto::String VersionText() override { return ask("APPVER", "18.0.0"); }
    vanto::String CompanyName() override { return ask("COMPANY", "Quilmont"); }
    vanto::String DiscKindOrList() override { return ask("DTCLIST", "CD, DVD or Blu-ray Disc"); }
    vanto::String DiscKindAndList() override {
        return ask("DTCANDLIST", "CDs, DVDs and Blu-ray Discs");
    }
    vanto::String ImportantDiscKinds() override { return ask("IMPORTANTDTCS", "CD/DVD"); }
    vanto::String ImportantDiscKindsPlural() override {
        return ask("IMPORTANTDTCS_PLURAL", "CDs/DVDs");
    }
    vanto::String DisplayVersion(const vanto::String& version) override {
        ask("APPDISPLAYVER", "");
        vanto::String shown("Version ");
        shown += version;
        return shown;
    }
    vanto::String LongVersionText() override { return ask("APPVERSIONLONG", "18.0.0.12 (4910)"); }

    int asked(const std::string& name) const {
        const auto found = m_asked.find(name);
        return found == m_asked.end() ? 0 : found->second;
    }
    int askedInAll() const {
        int sum = 0;
        for (const auto& [name, count] : m_asked) {
            sum += count;
        }
        return sum;
    }

private:
    vanto::String ask(const char* name, const char* value) {
        ++m_asked[name];
        return vanto::String::fromUTF8Bytes(value);
    }
    std::map<std::string, int> m_asked;
};

std::string expanded(const char* text, std::int32_t hint, IPlaceholderValues& values) {
    return expandAllPlaceholders(vanto::String::fromUTF8Bytes(text), hint, values).toStdString();
}

TEST(Placeholders, ThreePassesReplaceEveryPlaceholderOfTheTable) {
    const struct {
        const char* text;
        std::int32_t hint;
        const char* result;
    } cases[] = {
        {"Insert a %MEDIUMTYPE% into %DRIVE%.", -1,
         "Insert a DVD into /dev/sr0 (TARNWELL WRITER)."},
        {"$APPNAME$ and %APPNAME%", -1,
         "Quilmont Tarnwell Suite 2017 and Quilmont Tarnwell Suite 2017"},
        {"%APP%/%APP_NAME%/%LONGAPPNAME%", -1,
         "Quilmont Tarnwell Suite 2017/Quilmont Tarnwell Suite 2017/Quilmont Tarnwell Suite 2017"},
        // The "$" value brings a "%" placeholder that the third pass expands.
        {"Create a $CONTENTTYPE$", -1, "Create a Data-DVD"},
        {"%CONTENTTYPE% on %SOURCE_MEDIUMTYPE%", 14, "Data-Blu-ray Disc on CD"},
        {"%PROJECTTYPE% by %COMPANY%, %APPVER%", -1, "Data Disc by Quilmont, 18.0.0"},
        {"%DTCLIST% | %DTCANDLIST%", -1, "CD, DVD or Blu-ray Disc | CDs, DVDs and Blu-ray Discs"},
        {"$IMPORTANTDTCS$ $IMPORTANTDTCS_PLURAL$", -1, "CD/DVD CDs/DVDs"},
        {"%DUMPIMAGETYPELIST%; %BURNIMAGETYPELIST%", -1,
         "ISO, CUE/BIN and ZUBDISC; ISO, CUE/BIN and ZUBDISC"},
        {"from [%SOURCE_DRIVE%]", -1, "from []"},
        {"%APPDISPLAYVER% (%APPVERSIONLONG%)", -1, "Version 18.0.0 (18.0.0.12 (4910))"},
        // The long version is replaced only beside the display version.
        {"%APPVERSIONLONG%", -1, "%APPVERSIONLONG%"},
        // Names compare exactly; the delimiters must be equal; others stay for their owners.
        {"%appname% %APPNAME$ %FILEPATH% 100%", -1, "%appname% %APPNAME$ %FILEPATH% 100%"},
    };
    for (const auto& c : cases) {
        CCountingValues values;
        EXPECT_EQ(expanded(c.text, c.hint, values), c.result) << c.text;
    }
}

TEST(Placeholders, ValuesAreAskedOncePerPassAndNotAtAllWithoutADelimiter) {
    CCountingValues none;
    EXPECT_EQ(expanded("Nothing to replace here.", -1, none), "Nothing to replace here.");
    EXPECT_EQ(none.askedInAll(), 0);

    // "%" on the first pass only: no "$", and nothing left for the third pass.
    CCountingValues once;
    EXPECT_EQ(expanded("%MEDIUMTYPE% and %MEDIUMTYPE%", -1, once), "DVD and DVD");
    EXPECT_EQ(once.asked("MEDIUMTYPE"), 1);
    EXPECT_EQ(once.asked("DRIVE"), 1);  // every value of the table, also when absent
    EXPECT_EQ(once.asked("APPDISPLAYVER"), 0);

    // A lone "%" still makes a pass ask; "$" then none; the third pass again.
    CCountingValues lone;
    EXPECT_EQ(expanded("100% done", -1, lone), "100% done");
    EXPECT_EQ(lone.asked("MEDIUMTYPE"), 2);

    // "%APPDISPLAYVER%" at the very start is replaced like anywhere else.
    CCountingValues start;
    EXPECT_EQ(expanded("%APPDISPLAYVER%", -1, start), "Version 18.0.0");
    EXPECT_EQ(start.asked("APPDISPLAYVER"), 1);
}

TEST(Placeholders, OnePassReplacesOneDelimiterOnly) {
    CCountingValues values;
    EXPECT_EQ(expandPlaceholders(vanto::String("$APP$ %APP%"), vanto::String("$"), -1, values)
                  .toStdString(),
              "Quilmont Tarnwell Suite 2017 %APP%");
}

}  // namespace
