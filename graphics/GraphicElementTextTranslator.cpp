/*
 * Hands a key and its text to a localizer, converting the strings on the way in and out; without a
 * localizer the text comes back unchanged.
 */
#include "graphics/GraphicElementTextTranslator.h"

#include "wxutil/WxText.h"

namespace graphics {

CGraphicElementTextTranslator::CGraphicElementTextTranslator(
    const vanto::P<vanto::IStringLocalizer>& localizer)
    : m_localizer(localizer) {}

wxString CGraphicElementTextTranslator::translateText(const wxString& key,
                                                      const wxString& text) const {
    if (!m_localizer) {
        return text;
    }
    return wxutil::toWxString(
        m_localizer->localize(wxutil::fromWxString(key), wxutil::fromWxString(text)));
}

}  // namespace graphics
