#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// The kind of a file's content: a type and a subtype, written with a slash between them.
// Parameters (";" and what follows) are not taken apart: they stay in the subtype.
class CMimeType : public CObject {
public:
    // Type and subtype empty.
    CMimeType();
    CMimeType(const String& type, const String& subtype);
    CMimeType(const CMimeType& other);
    // A text "type/subtype", or a file extension beginning with "." whose type the built-in
    // table gives. Raises CException "Incomplete Mimetype: " + the text when it does not cut
    // into exactly two pieces at "/" (an unknown extension gives the empty text).
    explicit CMimeType(const String& text);

    CMimeType& operator=(const CMimeType& other);

    const String& getType() const { return m_type; }
    const String& getSubtype() const { return m_subtype; }
    // Both type and subtype are empty.
    bool isEmpty() const;

    // type + "/" + subtype.
    String toString() const override;

private:
    String m_type;
    String m_subtype;
};

}  // namespace vanto
