#pragma once
// Errors the GUI catches and exceptions that escape its modal loop: how they are named in the
// run report.

#include <exception>
#include <string>

// The build number the crash logs name.
inline constexpr int kCrashLogBuildNumber = 1402;

// The message of a fatal error, shown as it stands.
inline constexpr const char* kFatalErrorMessage =
    "An unexpected error has occurred.\nA problemreport will be sent and the application will "
    "be closed.";
inline constexpr const char16_t* kFatalErrorReportTitle = u"Exception Report %APPNAME%";

// The text of an exception that left the main window's modal loop, by its kind: "vanto::"
// and the framework error's text, "ExeptionBase::" and the program exception's message,
// "stdexception::" and the standard exception's text, "unknown exceptiontype::" for anything
// else. Raises nothing.
std::string DescribeEscapedException(const std::exception_ptr& exception);
