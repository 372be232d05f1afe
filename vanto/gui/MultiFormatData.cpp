/*
 * Keeps named objects of one content type in a vector, so lookups are linear and getFormats lists
 * the names in insertion order. newStringEnum turns such a list of texts into an enumeration.
 */
#include "vanto/gui/MultiFormatData.h"

#include <algorithm>

#include "vanto/core/ConstArray.h"

namespace vanto {

bool CMultiFormatData::addFormat(const String& contentType, const String& name, IBase* object) {
    // An empty type accepts whatever comes first; once it is "uri", a call with "multipleURIs" is
    // refused.
    if (!m_contentType.isEmpty() && m_contentType != contentType) {
        return false;
    }
    m_contentType = contentType;
    if (hasFormat(name)) {
        return false;
    }
    m_entries.push_back(Entry{name, P<IBase>(object)});
    return true;
}

bool CMultiFormatData::hasFormat(const String& name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const Entry& entry) { return entry.name == name; });
}

P<IConstEnum> CMultiFormatData::getFormats() const {
    std::vector<String> names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        names.push_back(entry.name);
    }
    return newStringEnum(names);
}

P<IBase> CMultiFormatData::getData(const String& name) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&name](const Entry& entry) { return entry.name == name; });
    // A format stored with a null object also gives an empty result; hasFormat tells the two
    // apart.
    return found == m_entries.end() ? P<IBase>() : found->object;
}

P<IConstEnum> newStringEnum(const std::vector<String>& texts) {
    const P<CConstArray> array = newObject<CConstArray>();
    for (const String& text : texts) {
        array->add(text.get());
    }
    return array->createConstEnum();
}

}  // namespace vanto
