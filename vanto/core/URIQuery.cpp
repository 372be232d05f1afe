#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Tokenizer.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIText.h"

namespace vanto {

using namespace uri_detail;

namespace {

// The names of the parameters of a decoded query: the pieces between "&", each up to its
// first "=". A final "&" gives no further piece; an empty piece gives an empty name.
std::vector<String> parameterNames(const Text& query) {
    std::vector<String> names;
    if (!query) {
        return names;
    }
    CStringTokenizerEnum pieces(makeString(*query), u'&');
    while (pieces.hasMoreTokens()) {
        const std::u16string piece = pieces.nextToken().toStdU16String();
        names.push_back(makeString(std::u16string_view(piece).substr(0, piece.find(u'='))));
    }
    return names;
}

}  // namespace

String CURI::getQueryParameter(const String& name) const {
    if (!m_fields.query) {
        return String(null);
    }
    const std::u16string_view query(*m_fields.query);
    const std::u16string wanted = name.toStdU16String();
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find(u'&', start), query.size());
        const std::u16string_view piece = query.substr(start, end - start);
        if (piece.size() > wanted.size() && piece[wanted.size()] == u'=' &&
            equalsIgnoreCase(piece.substr(0, wanted.size()), wanted)) {
            return makeString(piece.substr(wanted.size() + 1));
        }
        start = end + 1;
    }
    return String(null);
}

P<IEnum> CURI::getQueryParameterNames() const {
    const P<IArray> names = CArray::create(10);
    for (const String& name : parameterNames(m_fields.query)) {
        names->add(name.get());
    }
    return names->createEnum();
}

}  // namespace vanto
