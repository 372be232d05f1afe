/*
 * Fills one match; the constructor goes through the setters, so everywhere an empty text leaves
 * the earlier one in place.
 */
#include "freedb/FreeDBDiscDesc.h"

namespace freedb {

CFreeDBDiscDesc::CFreeDBDiscDesc(const vanto::String& category, std::uint32_t identity,
                                 const vanto::String& title)
    : m_identity(identity) {
    setCategory(category);
    setTitle(title);
}

void CFreeDBDiscDesc::setCategory(const vanto::String& category) {
    if (!category.isEmpty()) {
        m_category = category;
    }
}

void CFreeDBDiscDesc::setTitle(const vanto::String& title) {
    if (!title.isEmpty()) {
        m_title = title;
    }
}

}  // namespace freedb
