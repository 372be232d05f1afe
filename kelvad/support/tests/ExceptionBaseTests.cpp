/*
 * Checks how an exception carries a message, texts looked up by name and an XML element, and how
 * that element prints and enters a session report. The test class fills all three parts in its
 * constructor, and the tests read them back through the public getters, from the original or from
 * a copy of the base type.
 */
#include <gtest/gtest.h>

#include "SupportTestSupport.h"
#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/XmlPrint.h"

namespace {

using namespace support_test;

// An exception of the main program built the way its subclasses build theirs.
class CTestException : public CExceptionBase {
public:
    // The text under the empty name is the default. AddMediaFile gets an empty text, so that a
    // lookup has to treat an empty entry like an absent one.
    CTestException(const std::string& message, const std::string& codeName) {
        SetMessage(message);
        SetValue("", u"default message");
        SetValue("ReadMediaInfo", u"could not read");
        SetValue("AddMediaFile", u"");
        CErrorXMLElement element("CTestException", "audioconverter");
        element.SetErrorCode(codeName);
        element.AddMessage(message);
        element.AddMessage("second");
        SetXml(element);
    }
};

TEST(ExceptionBase, GetValueFallsBackToTheDefaultMessage) {
    const CTestException e("failed", "EncoderNotFound");
    EXPECT_EQ(e.GetValue(nullptr), u"default message");
    EXPECT_EQ(e.GetValue("AddMediaFile"), u"default message");
    EXPECT_EQ(e.GetValue("Unknown"), u"default message");
    EXPECT_EQ(e.GetValue("ReadMediaInfo"), u"could not read");
    // With no default stored either, the lookup ends in an empty text.
    EXPECT_EQ(CExceptionBase().GetValue("x"), u"");
}

TEST(ExceptionBase, CopyKeepsMessageXmlAndValues) {
    const CTestException original("failed", "EncoderNotFound");
    // Copying into the base type cuts off the derived class, so whatever has to survive must be
    // held by CExceptionBase itself.
    const CExceptionBase copy = original;
    EXPECT_STREQ(copy.what(), "failed");
    EXPECT_STREQ(copy.GetXml(), original.GetXml());
    EXPECT_EQ(copy.GetValue("ReadMediaInfo"), u"could not read");
}

TEST(ErrorXmlElement, DeclaresItsPrefixAndListsMessagesInOrder) {
    const CTestException e("failed <now>", "EncoderNotFound");
    // The time attribute changes from run to run; withoutTimes puts T in its place so that the
    // rest can be compared literally.
    EXPECT_EQ(withoutTimes(e.GetXml()),
              "<error type=\"CTestException\" time=\"T\" xmlns:audioconverter=\"" +
                  errorCodeNamespace("audioconverter") +
                  "\" audioconverter:errorcode=\"EncoderNotFound\">\n"
                  "\t<message lang=\"en\">failed &lt;now&gt;</message>\n"
                  "\t<message lang=\"en\">second</message>\n"
                  "</error>\n");
    // The printed element stands on its own: namespace-aware readers take it.
    const TemporaryFolder folder;
    writeFile(folder.path() / "e.xml", e.GetXml());
    EXPECT_EQ(xmllintComplaints(folder.path() / "e.xml"), "");
}

TEST(ErrorXmlElement, ExceptionWithoutXmlBecomesAnEmptyInvalidElement) {
    CSessionReport report;
    // An exception that was never given an element still leaves an entry in the report.
    report.AddXmlOf(CExceptionBase());
    const TiXmlElement* entry = report.GetCurrentElement()->LastChild()->ToElement();
    EXPECT_STREQ(entry->Value(), "invalid-element");
    EXPECT_EQ(entry->FirstChild(), nullptr);
}

}  // namespace
