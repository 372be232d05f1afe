// The common attributes of every element's XML node.
#include <wx/xml/xml.h>

#include "graphics/GraphicElement.h"
#include "graphics/XmlGeometry.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {

using namespace wxutil;

// Leaves a null node alone. The mirror flags, the modified flag, a content index above 0, the tags
// and the groups are written only when set. A value that is not written is not reset by readXml
// either, so the two give back the same element when reading starts from one where these are
// unset.
void CGraphicElement::writeXml(wxXmlNode* node, IResourceOutputStore& /*store*/) {
    if (node == nullptr) {
        return;
    }
    setXmlStringAttribute(node, wxS("name"), getName());
    writeXmlRealPoint(node, wxS("center"), getCenter());
    writeXmlRealSize(node, wxS("size"), getSize());
    setXmlBoolAttribute(node, wxS("coloured"), isColoured());
    if (getState(kStateMirrorX)) {
        setXmlBoolAttribute(node, wxS("mirror-x"), true);
    }
    if (getState(kStateMirrorY)) {
        setXmlBoolAttribute(node, wxS("mirror-y"), true);
    }
    setXmlDoubleAttribute(node, wxS("rotation"), getRotation());
    // Written for false as well as true: an absent attribute would leave a reading element at
    // whatever visibility it had.
    setXmlBoolAttribute(node, wxS("visible"), getState(kStateVisible));
    if (m_modified) {
        setXmlBoolAttribute(node, wxS("modified"), true);
    }
    setXmlStringAttribute(node, wxS("content-id"), m_contentId);
    if (m_contentIndex > 0) {
        setXmlIntAttribute(node, wxS("content-index"), m_contentIndex);
    }
    setXmlStringAttribute(node, wxS("text-id"), m_textId);
    if (hasAnyTag()) {
        wxXmlNode* tags = appendXmlChild(node, wxS("tags"));
        // The tag itself becomes the child's element name, which readXml takes back through
        // GetName.
        for (const wxString& tag : getTags()) {
            appendXmlChild(tags, tag);
        }
    }
    if (hasGroups()) {
        wxXmlNode* groups = appendXmlChild(node, wxS("groups"));
        for (const int nr : getGroups()) {
            setXmlIntAttribute(appendXmlChild(groups, wxS("group")), wxS("nr"), nr);
        }
    }
}

// Attributes update the element one by one, and an absent flag keeps its current value. Tags and
// groups are replaced as a whole instead. A null node changes nothing, not even these lists.
void CGraphicElement::readXml(wxXmlNode* node, IResourceInputStore& /*store*/) {
    if (node == nullptr) {
        return;
    }
    wxString name = getName();
    if (readXmlStringAttribute(node, wxS("name"), name)) {
        setName(name);
    }
    if (CRealPoint centre = getCenter(); readXmlRealPoint(node, wxS("center"), centre)) {
        storeCenter(centre);
    }
    if (CRealPoint size = getSize(); readXmlRealSize(node, wxS("size"), size)) {
        storeSize(size);
    }
    readXmlBoolAttribute(node, wxS("coloured"), m_coloured);
    // The readers change a flag only when its attribute is there; what they answer is the
    // value, not whether it was there.
    const auto readState = [&](const wxString& name, int index) {
        // Starts from the current state, so that setting it back without condition changes nothing
        // when the attribute is absent.
        bool state = getState(index);
        readXmlBoolAttribute(node, name, state);
        setState(index, state);
    };
    readState(wxS("mirror-x"), kStateMirrorX);
    readState(wxS("mirror-y"), kStateMirrorY);
    readXmlStringAttribute(node, wxS("content-id"), m_contentId);
    readXmlIntAttribute(node, wxS("content-index"), m_contentIndex);
    readXmlStringAttribute(node, wxS("text-id"), m_textId);
    double rotation = getRotation();
    if (readXmlDoubleAttribute(node, wxS("rotation"), rotation)) {
        storeRotation(rotation);
    }
    readState(wxS("visible"), kStateVisible);
    readXmlBoolAttribute(node, wxS("modified"), m_modified);
    // Cleared before the child is looked for, so a node without one leaves the element with no
    // tags; the groups below work the same way.
    clearTags();
    if (const wxXmlNode* tags = findXmlChildNoCase(node, wxS("tags"))) {
        for (const wxXmlNode* tag = tags->GetChildren(); tag != nullptr; tag = tag->GetNext()) {
            // Whitespace and comments between the tags are nodes too, and their names are not
            // tags.
            if (tag->GetType() == wxXML_ELEMENT_NODE) {
                addTag(tag->GetName());
            }
        }
    }
    m_groups.clear();
    if (const wxXmlNode* groups = findXmlChildNoCase(node, wxS("groups"))) {
        for (const wxXmlNode* group = groups->GetChildren(); group != nullptr;
             group = group->GetNext()) {
            if (group->GetType() != wxXML_ELEMENT_NODE) {
                continue;
            }
            // Set to 0 anew for each child, so a group whose number is not read fails the test
            // below instead of repeating the one before. Numbers of 0 or less are dropped: 3, 0,
            // -1 leaves only 3.
            int nr = 0;
            readXmlIntAttribute(group, wxS("nr"), nr);
            if (nr > 0) {
                addGroup(nr);
            }
        }
    }
}

}  // namespace graphics
