#pragma once

#include <wx/string.h>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/StringLocalizer.h"

namespace graphics {

// Puts the current language's texts into graphic documents: a text with a text id becomes the
// localizer's text of that id, or stays as it is when the language has none. Holds a reference
// to the localizer; the threads are the localizer's; raises nothing.
class CGraphicElementTextTranslator : public vanto::CObject {
public:
    explicit CGraphicElementTextTranslator(const vanto::P<vanto::IStringLocalizer>& localizer);

    // The text of key in the current language, or text itself when there is none.
    wxString translateText(const wxString& key, const wxString& text) const;

private:
    vanto::P<vanto::IStringLocalizer> m_localizer;
};

}  // namespace graphics
