/*
 * Checks the text forms of numbers, durations, lists and XML attributes, and that the number forms
 * do not change when the C library writes a decimal comma. The numeric locale belongs to the whole
 * process, so the one test that changes it does so through a scoped object, whose destructor puts
 * "C" back for the tests after it. The XML test builds its nodes in memory and reads them back
 * through the same helpers that fill them. The last test creates real windows and so needs an
 * initialised wxWidgets application.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "vanto/core/Exception.h"
#include "vanto/data/tests/PythonRunner.h"
#include "wxutil/ValueFormatting.h"
#include "wxutil/XmlAttributes.h"

namespace {

using namespace wxutil;

// The German numeric locale, which writes "," for the point, for as long as it lives. When the
// machine has not generated it, it is compiled into a private folder with localedef.
class CommaLocale {
public:
    CommaLocale() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
            active = true;
            return;
        }
        const std::string command = "localedef -i de_DE -f UTF-8 " +
                                    (m_folder.path() / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        // LOCPATH has to be set before the second setlocale, because glibc looks for compiled
        // locales there. If localedef fails, active stays false and the environment is left alone.
        if (std::system(command.c_str()) == 0) {
            ::setenv("LOCPATH", m_folder.path().c_str(), 1);
            active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        }
    }
    // Goes back to "C", whatever the locale was at construction.
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    bool active = false;

private:
    // Members are destroyed after the destructor's body, so the locale is dropped before the
    // folder object goes.
    vanto::testing::TemporaryFolder m_folder;
};

TEST(ValueFormatting, NumbersAndDurations) {
    EXPECT_EQ(formatInteger(-42), "-42");
    EXPECT_EQ(formatDecimalPoint(1.5), "1.500000");
    EXPECT_EQ(localeDecimalPoint(), ".");
    struct DurationCase {
        int seconds;
        bool withHours;
        const char* text;
    };
    // Without hours the minutes run on: 3725 = 62 * 60 + 5. With hours it is 1 * 3600 + 2 * 60 +
    // 5, but an hour part of zero is left out, so 600 stays "10:00".
    const DurationCase durations[] = {
        {3725, false, "62:05"}, {3725, true, "01:02:05"}, {59, false, "00:59"},
        {0, false, "00:00"},    {0, true, "00:00"},       {600, true, "10:00"},
    };
    for (const DurationCase& c : durations) {
        EXPECT_EQ(formatDuration(c.seconds, c.withHours), c.text) << c.seconds;
    }
    EXPECT_DOUBLE_EQ(parseDouble("2.25", 1), 2.25);
    // The second argument is the result for empty text and for text that is not a number.
    EXPECT_DOUBLE_EQ(parseDouble("", 7), 7);
    EXPECT_DOUBLE_EQ(parseDouble("abc", 7), 7);
}

TEST(ValueFormatting, FormsStayUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.active) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(localeDecimalPoint(), ",");
    EXPECT_EQ(formatDecimalPoint(1.5), "1.500000");
    // No thousands separator may appear, although the German locale defines one.
    EXPECT_EQ(formatInteger(1234567), "1234567");
    wxXmlNode node(wxXML_ELEMENT_NODE, "clip");
    setXmlAttribute(&node, "speed", formatDecimalPoint(0.75));
    EXPECT_EQ(node.GetAttribute("speed"), "0.750000");
    // The fallback 1 differs from 0.75, so a failed read cannot pass.
    EXPECT_DOUBLE_EQ(getXmlDoubleAttribute(&node, "speed", 1), 0.75);
}

TEST(ValueFormatting, ListsAndBuffers) {
    wxArrayString extensions;
    EXPECT_EQ(buildWildcardList(extensions), "");
    extensions.push_back(".jpg");
    EXPECT_EQ(buildWildcardList(extensions), "*.jpg");
    extensions.push_back(".png");
    EXPECT_EQ(buildWildcardList(extensions), "*.jpg;*.png");
    wxArrayString parts;
    // The old entry must go: the split gives "a", "b", "" and "c", four parts and not five.
    parts.push_back("stale");
    splitToArray("a;b,,c", parts, ";,");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2], "");
    EXPECT_EQ(parts[3], "c");
    // The empty string after "two" ends the list, so "three" is not read.
    const wchar_t list[] = L"one\0two\0\0three\0";
    multiStringToArray(list, parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], "two");
    multiStringToArray(nullptr, parts);
    EXPECT_TRUE(parts.empty());
    // The caller owns the buffer and must release it with delete[].
    const std::unique_ptr<char[]> utf8(toUtf8Buffer(wxString::FromUTF8("M\xc3\xbcnchen")));
    EXPECT_STREQ(utf8.get(), "M\xc3\xbcnchen");
}

TEST(XmlAttributes, ReadAndWriteTheStoredForms) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "project");
    // A parent deletes its children, hence the bare new. The text and comment nodes come first so
    // that the searches have to skip them.
    appendXmlChild(&root, new wxXmlNode(wxXML_TEXT_NODE, "", "text"));
    appendXmlChild(&root, new wxXmlNode(wxXML_COMMENT_NODE, "", "note"));
    wxXmlNode* first = appendXmlChild(&root, new wxXmlNode(wxXML_ELEMENT_NODE, "track"));
    appendXmlChild(&root, new wxXmlNode(wxXML_ELEMENT_NODE, "Track"));
    wxXmlNode* last = appendXmlChild(&root, new wxXmlNode(wxXML_ELEMENT_NODE, "track"));
    EXPECT_EQ(findXmlChildElement(&root, "track"), first);
    EXPECT_EQ(findXmlChildElement(&root, "trac"), nullptr);
    std::vector<wxXmlNode*> tracks, all;
    collectXmlChildElements(&root, "track", tracks);
    // An empty name matches an element of any name, here "track", "Track" and "track".
    collectXmlChildElements(&root, "", all);
    EXPECT_EQ(tracks, (std::vector<wxXmlNode*>{first, last}));
    EXPECT_EQ(all.size(), 3u);

    struct BoolCase {
        const char* stored;
        bool value;
    };
    const BoolCase bools[] = {{"TRUE", true}, {"true", true}, {"yes", false}, {"1", false}};
    for (const BoolCase& c : bools) {
        setXmlAttribute(first, "muted", c.stored);
        // The fallback is the opposite of the expected value, so "yes" and "1" must really be read
        // as false.
        EXPECT_EQ(getXmlBoolAttribute(first, "muted", !c.value), c.value) << c.stored;
    }
    EXPECT_TRUE(getXmlBoolAttribute(first, "absent", true));
    setXmlBoolAttribute(first, "muted", false);
    EXPECT_EQ(first->GetAttribute("muted"), "false");

    struct IntCase {
        const char* stored;
        int value;
    };
    // Leading digits count and text without them gives 0; the fallback 5 is for an absent
    // attribute.
    const IntCase ints[] = {{"42", 42}, {"-7", -7}, {"12abc", 12}, {"abc", 0}};
    for (const IntCase& c : ints) {
        setXmlAttribute(first, "volume", c.stored);
        EXPECT_EQ(getXmlIntAttribute(first, "volume", 5), c.value) << c.stored;
    }
    EXPECT_EQ(getXmlIntAttribute(first, "absent", 5), 5);
    setXmlIntAttribute(first, "volume", 9);
    // The second write has to replace the first, since wxXmlNode::AddAttribute would add a second
    // "volume".
    setXmlIntAttribute(first, "volume", 10);
    int count = 0;
    for (auto* a = first->GetAttributes(); a != nullptr; a = a->GetNext()) {
        count += a->GetName() == "volume";
    }
    EXPECT_EQ(count, 1);
    setXmlAttribute(first, "volume", "");
    EXPECT_FALSE(first->HasAttribute("volume"));

    EXPECT_DOUBLE_EQ(getXmlDoubleAttribute(first, "absent", 2.5), 2.5);
    setXmlAttribute(first, "speed", "fast");
    // Unlike the integer reader, the double reader throws on text that is not a number.
    EXPECT_THROW(getXmlDoubleAttribute(first, "speed", 1), vanto::CException);
}

TEST(ValueFormatting, FindsTheTopLevelParent) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* panel = new wxPanel(frame);
    auto* button = new wxButton(panel, wxID_ANY, "button");
    EXPECT_EQ(findTopLevelParent(button), frame);
    EXPECT_EQ(findTopLevelParent(frame), frame);
    EXPECT_EQ(findTopLevelParent(nullptr), nullptr);
    // Destroying the frame also destroys the panel and the button.
    frame->Destroy();
}

}  // namespace
