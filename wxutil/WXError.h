#pragma once

#include <wx/string.h>

#include "vanto/core/Exception.h"

namespace wxutil {

// The error of the wx-side graphics code: a fixed English text shown as given, untranslated;
// callers catch it as vanto::CError. Copyable; clone keeps the class.
class CWXError : public vanto::CError {
public:
    explicit CWXError(const wxString& text);

    const wxString& getText() const { return m_text; }
    vanto::P<vanto::CException> clone() const override;

private:
    wxString m_text;
};

}  // namespace wxutil
