#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/XmlProperty.h"

class TiXmlNode;

namespace vanto {

// The kinds of XML nodes; the numbers are part of the interface (addChildElement takes one).
enum XmlNodeKind : std::int32_t {
    kXmlDocument = 0,
    kXmlElement = 1,
    kXmlComment = 2,
    kXmlUnknown = 3,  // markup that is kept as it is, such as a document type declaration
    kXmlText = 4,
    kXmlCData = 5,
    kXmlDeclaration = 6,
};

// A node of an XML tree in memory. Every node has a kind and one text: the tag name of an
// element, the character data of a text, CDATA or comment node, the content of other markup.
// Children of every kind are kept in document order; an element's attributes are properties,
// looked up by their exact name, while children are found by name ignoring case.
//
// A node holds its children; a child knows its parent without holding it, and forgets it when
// the parent goes away. Nodes are not locked: a tree belongs to one thread at a time.
class CXmlNode : public CObject {
public:
    // A node made in memory (line and column -1). It does not add itself to the parent's
    // children: appendChild and addChildElement do that.
    CXmlNode(CXmlNode* parent, std::int32_t kind, const String& text);
    // The node of a parsed TinyXML node with all its children and attributes.
    CXmlNode(const TiXmlNode& parsed, CXmlNode* parent);
    ~CXmlNode() override;

    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    virtual P<CXmlNode> getParent() const;
    virtual String getName() const;
    // The text of a comment, text or CDATA node; "" for the other kinds.
    virtual String getValue() const;
    // Replaces the text of a comment, text or CDATA node; nothing for the other kinds.
    virtual void setValue(const String& value);
    // getValue of the first child ("" without children).
    virtual String getText() const;
    // setValue on the first child, which is made as an empty text node when there is none.
    virtual P<CXmlNode> setText(const String& text);
    // 1-based position in the parsed source; -1 for nodes made in memory.
    virtual std::int32_t getColumn() const;
    virtual std::int32_t getLine() const;
    virtual P<CXmlNode> getChildElement(const String& name) const;
    // A new array of the children whose text equals the name ignoring case, of any kind;
    // every child for the null text.
    virtual P<IArray> getChildElements(const String& name) const;
    // The first child of any kind, or empty.
    virtual P<CXmlNode> getFirstChildElement() const;
    // A new node of the kind and text appended to the children.
    virtual P<CXmlNode> addChildElement(std::int32_t kind, const String& text);
    // Moves the node to the end of the children: it leaves the children of its former
    // parent, and this node becomes its parent. A node cannot become a child of itself or of
    // one of its descendants (CInvalidArgError).
    virtual P<CXmlNode> appendChild(const P<CXmlNode>& child);
    virtual P<IEnum> getPropertyEnum() const;
    virtual String getProperty(const String& name, const String& defaultValue) const;
    virtual std::int32_t getPropertyInt(const String& name, std::int32_t defaultValue) const;
    virtual std::int64_t getPropertyInt64(const String& name, std::int64_t defaultValue) const;
    virtual double getPropertyDouble(const String& name, double defaultValue) const;
    virtual bool getPropertyBool(const String& name, bool defaultValue) const;
    // The setters add a missing property at the end and return this node.
    virtual P<CXmlNode> setProperty(const String& name, const String& value);
    virtual P<CXmlNode> setPropertyInt(const String& name, std::int32_t value);
    virtual P<CXmlNode> setPropertyDouble(const String& name, double value);
    virtual P<CXmlNode> setPropertyBool(const String& name, bool value);
    // Removes the property; a missing name is no error.
    virtual void removeProperty(const String& name);
    // A deep copy with the kind, text, properties and cloned children; it has no parent and
    // its line and column are -1.
    virtual P<CXmlNode> clone() const;

    std::int32_t getType() const { return m_kind; }

private:
    CXmlProperty* findProperty(const String& name) const;
    CXmlProperty& ensureProperty(const String& name);
    bool isSelfOrAncestor(const CXmlNode* node) const;

    CXmlNode* m_parent;
    P<IArray> m_children;
    P<IArray> m_properties;
    std::int32_t m_kind;
    String m_text;
    std::int32_t m_column = -1;
    std::int32_t m_line = -1;
};

}  // namespace vanto
