/*
 * Gives skin failures a readable code name and prepares the message and the report element once,
 * at construction.
 */
#include "kelvad/skin/SkinManagerException.h"

namespace {

std::string codeName(int code) {
    switch (code) {
        case kSkinErrorNoSkins:
            return "NoSkinsFound";
        case kSkinErrorNoDefaultSkin:
            return "DefaultSkinNotInstalled";
        case kSkinErrorXml:
            return "XMLError";
        case kSkinErrorTooMany:
            return "TooMuchSkinsFound";
        default:
            return "Unknown";
    }
}

}  // namespace

// m_codeName is declared before m_code and so initialised first; it must use the parameter, not
// the member. With a detail the message reads "default skin not installed - /skins/".
CSkinManagerException::CSkinManagerException(int code, const std::string& text,
                                             const std::string& detail)
    : m_codeName(codeName(code)), m_code(code) {
    const std::string message = detail.empty() ? text : text + " - " + detail;
    SetMessage(message);
    CErrorXMLElement element("CSkinManagerException", "skinmanager");
    element.SetErrorCode(m_codeName);
    element.AddMessage(message);
    SetXml(element);
}
