/*
 * Hands the base class the framework form of the text and keeps the wx original.
 */
#include "wxutil/WXError.h"

#include "wxutil/WxText.h"

namespace wxutil {

CWXError::CWXError(const wxString& text) : vanto::CError(fromWxString(text)), m_text(text) {}

vanto::P<vanto::CException> CWXError::clone() const {
    return vanto::newObject<CWXError>(*this);
}

}  // namespace wxutil
