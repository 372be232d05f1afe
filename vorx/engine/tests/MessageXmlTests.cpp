/*
 * Writes the XML records of several message ids to files, lets xmllint parse them, and reads the
 * parts back with XPath to see that escaping lost nothing. The record comes from the exported
 * entry point, found by name after the engine is installed. The whole test is skipped when xmllint
 * is missing, including the last check, which needs no tool.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/PropertyBag.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/MessageXml.h"

using namespace vorx;

namespace {

using XmlEntry = IInterface* (*)(int32_t, IProperties*);

void setText(IProperties* values, const char* name, const char16_t* text) {
    const Ref<IString> string = Ref<IString>::adopt(new CString_Impl(text, -1));
    // The cast to IInterface comes before the one to an integer, because the value is stored with
    // the interface type and is read back as that pointer.
    values->Set(name, reinterpret_cast<uintptr_t>(static_cast<IInterface*>(string.get())),
                kPropertyInterface);
}

// The record through the entry point the engine puts into the name table.
std::string recordOf(int32_t id, IProperties* values) {
    // The lookup below needs the table filled. This runs for each record, so installing again has
    // to be harmless.
    engine::install();
    const auto entry =
        reinterpret_cast<XmlEntry>(findExportedName(exportedNames(), "VORX_GetXMLFromMessageID"));
    EXPECT_NE(entry, nullptr);
    // Adopting takes over the reference the entry point returned. The temporary lives until the
    // query is done, and the string then holds a reference of its own.
    const Ref<IString> xml =
        query<IString>(Ref<IInterface>::adopt(entry(id, values)).get(), kIdString);
    EXPECT_TRUE(xml);
    // A missing record becomes an empty string, which stops the calling test at its check for an
    // empty record.
    return xml ? std::string(xml->GetText()) : std::string();
}

TEST(MessageXml, RecordsPassXmllintAndKeepTheirValues) {
    if (!tooltest::haveTools({"xmllint"})) {
        GTEST_SKIP() << "xmllint is missing";
    }
    const tooltest::TempDir dir("messagexml");
    const Ref<IProperties> values = Ref<IProperties>::adopt(CreatePropertyBag());
    // Markup, quotes, a control character, a lone surrogate, Latin-1 and a character beyond
    // the basic plane.
    setText(values.get(), "%_MESSAGE%", u"a<b>&\"c' \u00e9\U0001F4BF\x01\xD800z");
    setText(values.get(), "FILENAME", u"/home/u/na\u00efve & <odd>.iso");
    values->Set("%_SENSEKEY%", 3, kPropertyUInt32);
    // Stored as the 32 bits fffffffe. The message text prints them in hexadecimal, while the value
    // element, marked int32, reads -2.
    values->Set("%_ASC%", static_cast<uint32_t>(-2), kPropertyInt32);
    values->SetFloat("RATE", 1.5f);
    struct Row {
        int32_t id;
        const char* root;
        const char* text;
    };
    // The texts are as XPath returns them, with the escapes resolved. The control character and
    // the lone surrogate come back as a question mark each, and ASCQ was never set, so its
    // placeholder stays. Id 500 has no text and gets the general root name.
    const Row rows[] = {
        {-91, "error",
         "DiscInDrive: Error. (KEY: 3 ASC:fffffffe ASCQ:%x_ASCQ% - a<b>&\"c' "
         "\u00e9\U0001F4BF??z)"},
        {46, "info", "Filestream: File is located on a network drive"},
        {10, "debug", "Tray opened"},
        {500, "message", ""},
    };
    for (const Row& row : rows) {
        const std::string xml = recordOf(row.id, values.get());
        ASSERT_FALSE(xml.empty());
        for (const char c : xml) {
            // Characters beyond ASCII have to be written as references. The cast matters where
            // char is signed: a byte such as 0xC3 would be negative and pass the comparison.
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << xml;
        }
        const auto file = dir.path / ("record" + std::to_string(row.id) + ".xml");
        tooltest::writeFile(file, xml);
        int status = 0;
        const std::string lint =
            tooltest::captureAll("xmllint --noout " + tooltest::quote(file), &status);
        EXPECT_EQ(status, 0) << lint << "\n" << xml;
        const auto xpath = [&](const std::string& expression) {
            return tooltest::capture("xmllint --xpath " + tooltest::quote(expression) + " " +
                                     tooltest::quote(file));
        };
        // The tool ends its output with a newline, so each expected string carries one.
        EXPECT_EQ(xpath("name(/*)"), std::string(row.root) + "\n");
        EXPECT_EQ(xpath("string(/*/@id)"), std::to_string(row.id) + "\n");
        EXPECT_EQ(xpath("string(/*/text)"), std::string(row.text) + "\n");
        EXPECT_EQ(xpath("string(/*/value[@name='FILENAME'])"), "/home/u/na\u00efve & <odd>.iso\n");
        EXPECT_EQ(xpath("string(/*/value[@name='%_ASC%']/@type)"), "int32\n");
        EXPECT_EQ(xpath("string(/*/value[@name='%_ASC%'])"), "-2\n");
        EXPECT_EQ(xpath("string(/*/value[@name='RATE'])"), "1.5\n");
        // All five values set above are recorded, whether or not the message text uses them.
        EXPECT_EQ(xpath("count(/*/value)"), "5\n");
    }
    // Without values: the bare record.
    const std::string bare = recordOf(-56, nullptr);
    EXPECT_EQ(bare.find("<value"), std::string::npos);
    EXPECT_NE(bare.find("<text>User aborted process.</text>"), std::string::npos) << bare;
}

}  // namespace
