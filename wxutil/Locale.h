#pragma once

#include <wx/intl.h>

#include "vanto/core/Object.h"

namespace wxutil {

// A wx locale owned by framework reference pointers. Its single-text GetString answers the
// current language's text of a wx text through the wx-side language manager; the plural form
// stays wx's own. wx 3.2 does not route _() through wxLocale, so the language manager also
// gives wx's translations a catalogue of the same texts. GUI thread.
class CLocale : public wxLocale, public vanto::CObject {
public:
    CLocale() = default;

    // The translation of a wx text; the domain is ignored.
    const wxString& GetString(const wxString& text, const wxString& domain = wxEmptyString) const;
    using wxLocale::GetString;
};

}  // namespace wxutil
