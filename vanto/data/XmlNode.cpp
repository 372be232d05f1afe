/*
 * Builds an XML tree in memory, from a parsed TinyXML tree or node by node, and lets callers
 * search, change and copy it. A node's two arrays hold its children and properties, while the link
 * back to the parent is a plain pointer that has to be kept in step by hand. appendChild does this
 * for nodes made in memory, and addChildElement, setText and clone go through it; the parsing
 * constructor sets both directions itself. Attribute access finds or adds a property by name and
 * leaves the conversion of its value to CXmlProperty.
 */
#include "vanto/data/XmlNode.h"

#include <tinyxml.h>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"

namespace vanto {
namespace {

constexpr std::int32_t kInitialCapacity = 10;

// TinyXML reports CDATA as a text node with a flag, so that case asks the node itself which of the
// two kinds it is. A type without a case of its own becomes kXmlUnknown.
std::int32_t kindOf(const TiXmlNode& parsed) {
    switch (parsed.Type()) {
        case TiXmlNode::TINYXML_DOCUMENT:
            return kXmlDocument;
        case TiXmlNode::TINYXML_ELEMENT:
            return kXmlElement;
        case TiXmlNode::TINYXML_COMMENT:
            return kXmlComment;
        case TiXmlNode::TINYXML_TEXT:
            return parsed.ToText()->CDATA() ? kXmlCData : kXmlText;
        case TiXmlNode::TINYXML_DECLARATION:
            return kXmlDeclaration;
        default:
            return kXmlUnknown;
    }
}

// For these kinds m_text is character data. For the others it is a name or other markup, so
// getValue hides it and setValue leaves it alone.
bool hasValue(std::int32_t kind) {
    return kind == kXmlComment || kind == kXmlText || kind == kXmlCData;
}

CXmlNode* nodeAt(const IArray& nodes, std::int32_t index) {
    return static_cast<CXmlNode*>(strictCast<CXmlNode>(nodes.get(index)));
}

}  // namespace

CXmlNode::CXmlNode(CXmlNode* parent, std::int32_t kind, const String& text)
    : m_parent(parent),
      m_children(CArray::create(kInitialCapacity)),
      m_properties(CArray::create(kInitialCapacity)),
      m_kind(kind),
      m_text(text) {}

// Copies the parsed tree depth first: each child runs this constructor for its own children, so
// the recursion goes as deep as the document. No pointer to a TinyXML node is kept.
CXmlNode::CXmlNode(const TiXmlNode& parsed, CXmlNode* parent)
    : m_parent(parent),
      m_children(CArray::create(kInitialCapacity)),
      m_properties(CArray::create(kInitialCapacity)),
      m_kind(kindOf(parsed)),
      m_text(String::fromUTF8(parsed.Value())),
      m_column(parsed.Column()),
      m_line(parsed.Row()) {
    for (const TiXmlNode* child = parsed.FirstChild(); child; child = child->NextSibling()) {
        // The child is given its parent here, so it goes straight into the array without
        // appendChild. The array has to hold it, because the temporary pointer ends with this
        // statement.
        m_children->add(newObject<CXmlNode>(*child, this).get());
    }
    if (const TiXmlElement* element = parsed.ToElement()) {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            m_properties->add(newObject<CXmlProperty>(*attribute).get());
        }
    }
}

CXmlNode::~CXmlNode() {
    // Children that live on elsewhere must not point at a parent that is gone.
    for (std::int32_t i = 0; i < m_children->getCount(); ++i) {
        CXmlNode* child = nodeAt(*m_children, i);
        // A child that names another parent by now keeps that link.
        if (child->m_parent == this) {
            child->m_parent = nullptr;
        }
    }
}

// The returned pointer holds the parent for as long as the caller keeps it, which the node's own
// link does not.
P<CXmlNode> CXmlNode::getParent() const {
    return P<CXmlNode>(m_parent);
}

String CXmlNode::getName() const {
    return m_text;
}

String CXmlNode::getValue() const {
    return hasValue(m_kind) ? m_text : String(u"");
}

void CXmlNode::setValue(const String& value) {
    if (hasValue(m_kind)) {
        m_text = value;
    }
}

// Only the first child counts: for "<a><b/>text</a>" the result is "", because the element b comes
// first and has no value.
String CXmlNode::getText() const {
    const P<CXmlNode> first = getFirstChildElement();
    return first ? first->getValue() : String(u"");
}

P<CXmlNode> CXmlNode::setText(const String& text) {
    if (m_children->isEmpty()) {
        appendChild(newObject<CXmlNode>(this, kXmlText, String(u"")));
    }
    getFirstChildElement()->setValue(text);
    return P<CXmlNode>(this);
}

std::int32_t CXmlNode::getColumn() const {
    return m_column;
}

std::int32_t CXmlNode::getLine() const {
    return m_line;
}

// Takes the first match in document order. With the null text as name, every child matches, so the
// result is the first child of any kind.
P<CXmlNode> CXmlNode::getChildElement(const String& name) const {
    const P<IArray> found = getChildElements(name);
    return found->isEmpty() ? P<CXmlNode>() : P<CXmlNode>(nodeAt(*found, 0));
}

P<IArray> CXmlNode::getChildElements(const String& name) const {
    const P<IArray> found = CArray::create(kInitialCapacity);
    for (std::int32_t i = 0; i < m_children->getCount(); ++i) {
        CXmlNode* child = nodeAt(*m_children, i);
        // The null test has to come first, since the comparison dereferences the name.
        if (name.isNull() || child->m_text->equalsIgnoreCase(*name, 0, -1)) {
            found->add(child);
        }
    }
    return found;
}

P<CXmlNode> CXmlNode::getFirstChildElement() const {
    return m_children->isEmpty() ? P<CXmlNode>() : P<CXmlNode>(nodeAt(*m_children, 0));
}

P<CXmlNode> CXmlNode::addChildElement(std::int32_t kind, const String& text) {
    return appendChild(newObject<CXmlNode>(this, kind, text));
}

// Walks up the parent links from this node. The walk ends because appendChild refuses any move
// that would close a cycle. With a above b above c, c.appendChild(a) visits c, b and a, finds a
// and is refused.
bool CXmlNode::isSelfOrAncestor(const CXmlNode* node) const {
    for (const CXmlNode* current = this; current; current = current->m_parent) {
        if (current == node) {
            return true;
        }
    }
    return false;
}

P<CXmlNode> CXmlNode::appendChild(const P<CXmlNode>& child) {
    // Both checks come before any change, so a refused call leaves both trees as they were.
    if (!child) {
        throw CInvalidArgError(String(u"no node to append"), String(u"CXmlNode::appendChild"),
                               this);
    }
    if (isSelfOrAncestor(child.get())) {
        // It would hold itself: a cycle that is never freed and that no walk ends.
        throw CInvalidArgError(String(u"a node cannot become a child of itself or of its "
                                      u"descendants"),
                               String(u"CXmlNode::appendChild"), this);
    }
    // Leaving the former parent comes first, which also covers a node that is already a child
    // here: appending a to the children a, b, c gives b, c, a. The caller's pointer keeps the node
    // alive while no array holds it.
    if (CXmlNode* const former = child->m_parent) {
        former->m_children->remove(child.get());
    }
    m_children->add(child.get());
    child->m_parent = this;
    return child;
}

P<IEnum> CXmlNode::getPropertyEnum() const {
    return m_properties->createEnum();
}

CXmlProperty* CXmlNode::findProperty(const String& name) const {
    for (std::int32_t i = 0; i < m_properties->getCount(); ++i) {
        auto* property = strictCast<CXmlProperty>(m_properties->get(i));
        if (property->getName()->equals(*name, 0, -1)) {
            return property;
        }
    }
    return nullptr;
}

// The reference stays valid after the local pointer is gone because m_properties holds the
// property. A new one has the null text as its value until the calling setter fills it in.
CXmlProperty& CXmlNode::ensureProperty(const String& name) {
    if (CXmlProperty* existing = findProperty(name)) {
        return *existing;
    }
    const P<CXmlProperty> added = newObject<CXmlProperty>(name, String(null));
    m_properties->add(added.get());
    return *added;
}

// The default serves only for a missing property; one that is present returns its value even if
// that is the null text.
String CXmlNode::getProperty(const String& name, const String& defaultValue) const {
    const CXmlProperty* property = findProperty(name);
    return property ? property->getValue(defaultValue) : defaultValue;
}

// The default applies in two cases: here when the property is missing, and in CXmlProperty when
// its value is no integer. The other typed getters work the same way.
std::int32_t CXmlNode::getPropertyInt(const String& name, std::int32_t defaultValue) const {
    const CXmlProperty* property = findProperty(name);
    return property ? property->getValueInt(defaultValue) : defaultValue;
}

std::int64_t CXmlNode::getPropertyInt64(const String& name, std::int64_t defaultValue) const {
    const CXmlProperty* property = findProperty(name);
    return property ? property->getValueInt64(defaultValue) : defaultValue;
}

double CXmlNode::getPropertyDouble(const String& name, double defaultValue) const {
    const CXmlProperty* property = findProperty(name);
    return property ? property->getValueDouble(defaultValue) : defaultValue;
}

bool CXmlNode::getPropertyBool(const String& name, bool defaultValue) const {
    const CXmlProperty* property = findProperty(name);
    return property ? property->getValueBool(defaultValue) : defaultValue;
}

P<CXmlNode> CXmlNode::setProperty(const String& name, const String& value) {
    ensureProperty(name).setValue(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setPropertyInt(const String& name, std::int32_t value) {
    ensureProperty(name).setValueInt(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setPropertyDouble(const String& name, double value) {
    ensureProperty(name).setValueDouble(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setPropertyBool(const String& name, bool value) {
    ensureProperty(name).setValueBool(value);
    return P<CXmlNode>(this);
}

void CXmlNode::removeProperty(const String& name) {
    if (CXmlProperty* property = findProperty(name)) {
        m_properties->remove(property);
    }
}

P<CXmlNode> CXmlNode::clone() const {
    const P<CXmlNode> copy = newObject<CXmlNode>(nullptr, m_kind, m_text);
    for (std::int32_t i = 0; i < m_properties->getCount(); ++i) {
        copy->m_properties->add(strictCast<CXmlProperty>(m_properties->get(i))->clone().get());
    }
    for (std::int32_t i = 0; i < m_children->getCount(); ++i) {
        // The cloned child has no parent yet, so appendChild takes nothing away from the original
        // tree and only links the child to the copy.
        copy->appendChild(nodeAt(*m_children, i)->clone());
    }
    return copy;
}

}  // namespace vanto
