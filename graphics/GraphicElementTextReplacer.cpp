/*
 * Runs a text through an ordered list of key and value pairs.
 */
#include "graphics/GraphicElementTextReplacer.h"

namespace graphics {

void CGraphicElementTextReplacer::addReplacement(const wxString& key, const wxString& value) {
    m_keys.Add(key);
    m_values.Add(value);
}

wxString CGraphicElementTextReplacer::replaceText(const wxString& text) const {
    wxString result = text;
    // With the pairs a to b and then b to c, "a" ends as "c". A "*" pair discards what earlier
    // pairs produced; an empty key is skipped.
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == kWholeText) {
            result = m_values[i];
        } else if (!m_keys[i].empty()) {
            result.Replace(m_keys[i], m_values[i], true);
        }
    }
    return result;
}

}  // namespace graphics
