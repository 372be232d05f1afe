#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "webbrowser/NavigationRequest.h"

class wxWebView;

namespace webbrowser::wx {

// Calls of the browser engine below the view that the toolkit does not offer, found in the
// engine's library once it is loaded. GUI thread only.

// Loads the address with the further request headers; false when the engine's entries are
// missing (the caller then loads the address without them).
bool loadRequest(wxWebView& view, const std::string& url, const THeaders& headers);
// Takes over the navigation the policy decision of the view is about when it posts a form: the
// decision is ignored and the same request (address, body) is loaded with the further headers,
// which replace those of the same name. False, with the decision untouched, when it posts
// nothing or the engine's entries are missing.
bool resendPostWithHeaders(wxWebView& view, void* decision, const THeaders& headers);
// Shows the bytes as an HTML page under the address; the engine decodes them as the page
// declares (UTF-8 otherwise). False when the engine's entry is missing.
bool loadHtmlBytes(wxWebView& view, const std::string& bytes, const std::string& address);
// Asks the engine for a picture of the whole document; done gets the cairo image surface (null
// when the engine could not draw it), which it then owns. False when the engine's entries are
// missing (done is not called).
bool snapshotDocument(wxWebView& view, std::function<void(cairo_surface_t*)> done);
// Runs the script in the view's page without waiting for it. Its result goes nowhere: the
// toolkit would hand the result of its own asynchronous script to a synchronous RunScript
// waiting at that moment.
void runScriptWithoutResult(wxWebView& view, const std::string& script);
// The HTTP status of the response of the view's page; 0 when there is none (a local file).
int mainResourceStatus(wxWebView& view);
// For tests only, the program never calls it: the views of the run accept this one server
// certificate (a PEM file) for this one host although no trusted authority signed it; every
// other certificate and host is checked as before. False when the file holds no certificate or
// the engine's entries are missing.
bool trustTestCertificateForHost(const std::string& certificateFile, const std::string& host);

}  // namespace webbrowser::wx
