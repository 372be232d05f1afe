#include "vanto/data/MimeType.h"

#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/Tokenizer.h"
#include "vanto/data/MimeTypeTable.h"

namespace vanto {
namespace {

// The type that the built-in table gives for an extension, looked up in the code page.
String typeOfExtension(const String& extension) {
    const String codePage = extension.toCodePage();
    const std::string bytes(static_cast<const char*>(codePage->getData()),
                            static_cast<std::size_t>(codePage->getByteLength()));
    const std::string type = CMimeTypeTable::shared().findByExtension(bytes);
    return String(type.c_str(), static_cast<std::int32_t>(type.size()));
}

}  // namespace

CMimeType::CMimeType() = default;

CMimeType::CMimeType(const String& type, const String& subtype)
    : m_type(type), m_subtype(subtype) {}

CMimeType::CMimeType(const CMimeType& other)
    : CObject(other), m_type(other.m_type), m_subtype(other.m_subtype) {}

CMimeType::CMimeType(const String& text) {
    const String typeText = text->startsWith(".", 0) ? typeOfExtension(text) : text;
    CStringTokenizerEnum pieces(typeText, u'/');
    if (pieces.countTokens() != 2) {
        throw CException(String("Incomplete Mimetype: ") + typeText, String(null));
    }
    m_type = pieces.nextToken();
    m_subtype = pieces.nextToken();
}

CMimeType& CMimeType::operator=(const CMimeType& other) {
    m_type = other.m_type;
    m_subtype = other.m_subtype;
    return *this;
}

bool CMimeType::isEmpty() const {
    return m_type.isEmpty() && m_subtype.isEmpty();
}

String CMimeType::toString() const {
    return m_type + "/" + m_subtype;
}

}  // namespace vanto
