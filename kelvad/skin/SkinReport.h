#pragma once

#include <string>

class CExceptionBase;

// The skins' entries in the application's run report (narrow texts are UTF-8); nothing
// without an application.
void skinReportError(const std::u16string& text);
void skinReportError(const std::string& text);
void skinReportLog(const std::u16string& text);
void skinReportLog(const std::string& text);
// The exception's XML element as a run-report error.
void skinReportException(const CExceptionBase& exception);
// The error of an exception caught by a skin operation: a framework exception's message, a
// standard exception's text, else the fallback text. Call from inside a catch block.
void skinReportCurrentException(const std::string& fallback);
