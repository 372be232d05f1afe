/*
 * Gives the message to both the exception and its XML element, and the code to m_code and, as
 * text, the element.
 */
#include "moviedisc/handler/CindervoxError.h"

CMovieEngineError::CMovieEngineError(const char* typeName, const char* prefix, int32_t code,
                                     const std::string& message)
    : m_code(code) {
    SetMessage(message);
    CErrorXMLElement element(typeName, prefix);
    element.SetErrorCode(std::to_string(code));
    element.AddMessage(message);
    SetXml(element);
}
