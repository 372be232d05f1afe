#pragma once

#include <string>

#include "vanto/core/String.h"
#include "webbrowser/WebBrowserWindow.h"

namespace webbrowser {

// A page that posts the fields to the address as soon as it is loaded: a form of hidden
// fields (UTF-8, application/x-www-form-urlencoded) that submits itself, for browsers that
// can only be told to load a page. Names and values are written as HTML text, so no field
// can add markup.
std::string formPostPage(const vanto::String& action, const TFormFields& fields);

// The text with "&", "<", ">", '"' and "'" written as character references.
std::string htmlEscaped(const vanto::String& text);

}  // namespace webbrowser
