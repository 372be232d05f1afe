/*
 * Looks up user-visible texts by key: lookupText and localizeString ask the shared localizer held
 * by the object registry, which tries its own table, then the next localizer, and falls back to
 * the caller's default.
 */
#include "vanto/core/StringLocalizer.h"

#include <cstdint>
#include <utility>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/ScopedLock.h"

namespace vanto {

CStringLocalizer::CStringLocalizer() : m_lock(createMutex()) {}

void CStringLocalizer::clear() {
    CScopedLock lock(m_lock);
    m_table.clear();
}

void CStringLocalizer::setNext(const P<IStringLocalizer>& next) {
    m_next = next;
}

void CStringLocalizer::setText(const String& key, const String& text) {
    CScopedLock lock(m_lock);
    m_table.setString(key, text);
}

String CStringLocalizer::localize(const String& key, const String& defaultText) {
    CScopedLock lock(m_lock);
    String text = m_table.getString(key);
    if (!text.isNull()) {
        return text;
    }
    // The default travels down the chain unchanged, so the last localizer returns it when no table
    // holds the key.
    if (m_next) {
        return m_next->localize(key, defaultText);
    }
    return defaultText;
}

P<IStringLocalizer>& getStringLocalizer() {
    // Only the address of this variable matters, as the registry key; it must be static so that
    // every call passes the same one.
    static std::uint32_t key = 0;
    const P<CGlobalObjFactory> registry = CGlobalObjFactory::instance();
    return registry->get<IStringLocalizer>(&key, &createStringLocalizer);
}

void createStringLocalizer(P<IStringLocalizer>& out) {
    out = newObject<CStringLocalizer>();
}

void localizeString(String& out, const String& key, const String& defaultText) {
    out = getStringLocalizer()->localize(key, defaultText);
}

String lookupText(const String& key, const String& defaultText) {
    String text;
    localizeString(text, key, defaultText);
    return text;
}

}  // namespace vanto
