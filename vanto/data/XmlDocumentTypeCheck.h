#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vanto/data/XmlTextCursor.h"

namespace vanto {

// Checks a document type declaration ("<!DOCTYPE" name, external identifier, internal subset
// with its element, attribute list, entity and notation declarations, comments, processing
// instructions and parameter entity references between them) by the grammar of XML 1.0,
// raising the cursor's Failure at the first fault. Parameter entity references within
// declarations, which the internal subset does not allow, are refused.
//
// Belongs to one check on one thread.
class CXmlDocumentTypeCheck {
public:
    explicit CXmlDocumentTypeCheck(CXmlTextCursor& cursor) : m_cursor(cursor) {}

    // Reads the declaration from "<!DOCTYPE" up to its ">".
    void read();
    // The general entities the internal subset declares, in order of declaration.
    const std::vector<std::string_view>& getDeclaredEntities() const { return m_entities; }

private:
    void externalId(bool publicIdAlone);
    void internalSubset();
    void elementDeclaration();
    // The rest of a content model group whose "(" has been read, up to its ")".
    void group(std::int32_t depth);
    // A name or a group, then its occurrence.
    void contentParticle(std::int32_t depth);
    // An optional "?", "*" or "+".
    void occurrence();
    void attributeListDeclaration();
    void entityDeclaration();
    void notationDeclaration();
    void entityValue();
    void attributeDefault();

    CXmlTextCursor& m_cursor;
    std::vector<std::string_view> m_entities;
};

}  // namespace vanto
