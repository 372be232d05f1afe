/*
 * Checks that children appended through one CXmlChildAppender end up in call order, behind
 * children that were there before and behind those added by other means between two calls. The
 * sibling chain is walked afterwards and compared by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/xml/xml.h>

#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlChildAppender.h"

namespace {

std::vector<wxString> appenderChildNames(const wxXmlNode* node) {
    std::vector<wxString> names;
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        names.push_back(child->GetName());
    }
    return names;
}

}  // namespace

TEST(XmlChildAppender, KeepsTheOrderOfChildrenAfterThoseThereBefore) {
    const auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "root");
    wxutil::appendXmlChild(root.get(), "before");
    wxutil::CXmlChildAppender appender(root.get());
    EXPECT_EQ(appender.append("a")->GetName(), "a");
    appender.append(new wxXmlNode(wxXML_TEXT_NODE, "text", "t"));
    // A child added by other means in between stays where it was added.
    wxutil::appendXmlChild(root.get(), "between");
    // An appender that linked "b" straight behind its own last child, "text", would lose or
    // misplace "between".
    appender.append("b");
    appender.append("c");
    EXPECT_EQ(appenderChildNames(root.get()),
              (std::vector<wxString>{"before", "a", "text", "between", "b", "c"}));
    EXPECT_EQ(root->GetChildren()->GetNext()->GetParent(), root.get());
}

TEST(XmlChildAppender, AppendsManyChildrenInOrder) {
    const auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "root");
    wxutil::CXmlChildAppender appender(root.get());
    std::vector<wxString> expected;
    // wxXmlNode::AddChild walks the siblings to find the end, which for 20000 children adds up to
    // about 200 million steps.
    for (int i = 0; i < 20000; ++i) {
        expected.push_back(wxString::Format("n%d", i));
        appender.append(expected.back());
    }
    EXPECT_EQ(appenderChildNames(root.get()), expected);
}
