#pragma once

#include <string>

#include "webbrowser/NavigationRequest.h"

class wxWebView;

namespace webbrowser::wx {

// Calls of the browser engine below the view that the toolkit does not offer, found in the
// engine's library once it is loaded. GUI thread only.

// Loads the address with the further request headers; false when the engine's entries are
// missing (the caller then loads the address without them).
bool loadRequest(wxWebView& view, const std::string& url, const THeaders& headers);
// Runs the script in the view's page without waiting for it. Its result goes nowhere: the
// toolkit would hand the result of its own asynchronous script to a synchronous RunScript
// waiting at that moment.
void runScriptWithoutResult(wxWebView& view, const std::string& script);
// The HTTP status of the response of the view's page; 0 when there is none (a local file).
int mainResourceStatus(wxWebView& view);

}  // namespace webbrowser::wx
