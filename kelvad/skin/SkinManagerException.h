#pragma once

#include <string>

#include "kelvad/support/ExceptionBase.h"

// Codes of the skin manager's failures.
inline constexpr int kSkinErrorNoSkins = 1;
inline constexpr int kSkinErrorNoDefaultSkin = 2;
inline constexpr int kSkinErrorXml = 3;
inline constexpr int kSkinErrorTooMany = 4;

// A failure of the skin manager: the code with its name ("NoSkinsFound",
// "DefaultSkinNotInstalled", "XMLError", "TooMuchSkinsFound", else "Unknown") and the message,
// "text - detail" when a detail is given; its run-report element has the type
// "CSkinManagerException" and the prefix "skinmanager".
class CSkinManagerException : public CExceptionBase {
public:
    CSkinManagerException(int code, const std::string& text, const std::string& detail = {});

    int GetCode() const { return m_code; }
    const std::string& GetCodeName() const { return m_codeName; }
    int GetValue() const { return m_value; }

private:
    std::string m_codeName;
    int m_code;
    int m_value = 0;
};
