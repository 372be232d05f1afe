#include "wxutil/Locale.h"

#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace wxutil {

// Passes single-text lookups to the language manager, so they share its cache and its lifetime.
const wxString& CLocale::GetString(const wxString& text, const wxString& domain) const {
    return vanto::globalObject<CLanguageManager>()->translateToWxString(fromWxString(text));
}

}  // namespace wxutil
