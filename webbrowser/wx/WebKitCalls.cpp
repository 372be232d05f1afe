/*
 * Looks up functions of WebKitGTK and libsoup by name at run time and calls them on the native
 * view behind a wxWebView. One table of function pointers is filled on first use and shared by
 * everything here. A function first checks the pointers it needs and gives up before touching the
 * view or the decision when one is null, so that the caller can take another way; a script without
 * a result goes to the toolkit instead. Pictures are asynchronous: the request puts the caller's
 * function on the heap, and the engine's callback takes it back and calls it.
 */
#include "webbrowser/wx/WebKitCalls.h"

#include <gio/gio.h>
#include <glib-object.h>
#include <wx/webview.h>

#include <memory>
#include <string_view>

#include "vanto/win32/DynamicLibrary.h"
#include "webbrowser/StreamWrapper.h"

namespace webbrowser::wx {

namespace {

// The engine and its HTTP library as the toolkit's view links them.
constexpr const char* kEngineLibrary = "libwebkit2gtk-4.0.so.37";
// A request's header list is a libsoup object made inside the engine, so this has to be the same
// libsoup generation that the engine itself uses. Change the two names together.
constexpr const char* kHttpLibrary = "libsoup-2.4.so.1";

// The engine's types stand as void pointers, so the compiler cannot check these signatures: each
// has to agree with the C declaration of the entry it is filled from. The libraries are held
// beside the pointers because an address is good only while its library stays loaded.
struct SEngine {
    vanto::P<vanto::win32::CDynamicLibrary> engine;
    vanto::P<vanto::win32::CDynamicLibrary> http;
    void* (*newRequest)(const char*) = nullptr;
    void* (*requestHeaders)(void*) = nullptr;
    void (*appendHeader)(void*, const char*, const char*) = nullptr;
    void (*loadRequest)(void*, void*) = nullptr;
    void (*evaluate)(void*, const char*, long, const char*, const char*, void*, void*,
                     void*) = nullptr;
    void (*snapshot)(void*, int, int, void*, GAsyncReadyCallback, void*) = nullptr;
    cairo_surface_t* (*snapshotFinish)(void*, GAsyncResult*, GError**) = nullptr;
    void* (*navigationAction)(void*) = nullptr;
    void* (*actionRequest)(void*) = nullptr;
    const char* (*requestMethod)(void*) = nullptr;
    void (*replaceHeader)(void*, const char*, const char*) = nullptr;
    void (*ignoreDecision)(void*) = nullptr;
    void (*loadBytes)(void*, GBytes*, const char*, const char*, const char*) = nullptr;
    void* (*mainResource)(void*) = nullptr;
    void* (*resourceResponse)(void*) = nullptr;
    unsigned (*statusCode)(void*) = nullptr;
    void* (*defaultContext)() = nullptr;
    void (*allowCertificate)(void*, GTlsCertificate*, const char*) = nullptr;
};

// F is deduced from the field, so the cast takes whatever signature the field declares. A library
// that did not load gives null here and is not asked for the symbol.
template <class F>
void find(const vanto::P<vanto::win32::CDynamicLibrary>& library, const char* name, F& out) {
    out = library->isLoaded() ? reinterpret_cast<F>(library->getSymbol(vanto::String(name)))
                              : nullptr;
}

// The lookup runs once, on the first call, and its outcome is kept: an entry that was null then
// stays null for the rest of the run.
const SEngine& engine() {
    static const SEngine found = [] {
        SEngine calls;
        calls.engine =
            vanto::newObject<vanto::win32::CDynamicLibrary>(vanto::String(kEngineLibrary), true);
        calls.http =
            vanto::newObject<vanto::win32::CDynamicLibrary>(vanto::String(kHttpLibrary), true);
        find(calls.engine, "webkit_uri_request_new", calls.newRequest);
        find(calls.engine, "webkit_uri_request_get_http_headers", calls.requestHeaders);
        find(calls.http, "soup_message_headers_append", calls.appendHeader);
        find(calls.engine, "webkit_web_view_load_request", calls.loadRequest);
        find(calls.engine, "webkit_web_view_load_bytes", calls.loadBytes);
        // Older engines do not have this entry; runScriptWithoutResult then uses the toolkit's own
        // call.
        find(calls.engine, "webkit_web_view_evaluate_javascript", calls.evaluate);
        find(calls.engine, "webkit_web_view_get_snapshot", calls.snapshot);
        find(calls.engine, "webkit_web_view_get_snapshot_finish", calls.snapshotFinish);
        find(calls.engine, "webkit_navigation_policy_decision_get_navigation_action",
             calls.navigationAction);
        find(calls.engine, "webkit_navigation_action_get_request", calls.actionRequest);
        find(calls.engine, "webkit_uri_request_get_http_method", calls.requestMethod);
        find(calls.http, "soup_message_headers_replace", calls.replaceHeader);
        find(calls.engine, "webkit_policy_decision_ignore", calls.ignoreDecision);
        find(calls.engine, "webkit_web_view_get_main_resource", calls.mainResource);
        find(calls.engine, "webkit_web_resource_get_response", calls.resourceResponse);
        find(calls.engine, "webkit_uri_response_get_status_code", calls.statusCode);
        find(calls.engine, "webkit_web_context_get_default", calls.defaultContext);
        find(calls.engine, "webkit_web_context_allow_tls_certificate_for_host",
             calls.allowCertificate);
        return calls;
    }();
    return found;
}

}  // namespace

// The check comes before the request is made, so a false return has started no load and the caller
// can load the address itself.
bool loadRequest(wxWebView& view, const std::string& url, const THeaders& headers) {
    const SEngine& calls = engine();
    if (!calls.newRequest || !calls.requestHeaders || !calls.appendHeader || !calls.loadRequest) {
        return false;
    }
    void* const request = calls.newRequest(url.c_str());
    // WebKitGTK gives no header list for an address that is not HTTP, such as a file. The address
    // is then loaded without the headers, and the result is still true.
    if (void* const fields = calls.requestHeaders(request)) {
        for (const auto& [name, value] : headers) {
            // Appending keeps earlier values: two entries named "Accept" are both sent. The post
            // below replaces instead, because its request already carries headers of the engine.
            calls.appendHeader(fields, name.toStdString().c_str(), value.toStdString().c_str());
        }
    }
    calls.loadRequest(view.GetNativeBackend(), request);
    // Gives up the reference that came with the new request; the view holds its own for the load.
    g_object_unref(request);
    return true;
}

// The steps up to the method check only read, so each false return leaves the decision for the
// caller to answer. After that the order matters: headers first, then the ignore, then the new
// load.
bool resendPostWithHeaders(wxWebView& view, void* decision, const THeaders& headers) {
    const SEngine& calls = engine();
    if (!calls.navigationAction || !calls.actionRequest || !calls.requestMethod ||
        !calls.requestHeaders || !calls.replaceHeader || !calls.ignoreDecision ||
        !calls.loadRequest) {
        return false;
    }
    void* const action = calls.navigationAction(decision);
    void* const request = action ? calls.actionRequest(action) : nullptr;
    const char* const method = request ? calls.requestMethod(request) : nullptr;
    void* const fields = request ? calls.requestHeaders(request) : nullptr;
    // A decision without an action or a request ends here too, since the null is handed down to
    // method and fields. The method has to be exactly "POST"; a GET form is left to the engine.
    if (method == nullptr || std::string_view(method) != "POST" || fields == nullptr) {
        return false;
    }
    // The headers are changed on the request object itself, so the load below sends the same
    // address and body along with them.
    for (const auto& [name, value] : headers) {
        calls.replaceHeader(fields, name.toStdString().c_str(), value.toStdString().c_str());
    }
    // The request belongs to the decision, which the ignore may free.
    g_object_ref(request);
    // Answers the decision and ends the first navigation; without it the form would still be under
    // way when the second load starts.
    calls.ignoreDecision(decision);
    calls.loadRequest(view.GetNativeBackend(), request);
    g_object_unref(request);
    return true;
}

bool loadHtmlBytes(wxWebView& view, const std::string& bytes, const std::string& address) {
    const SEngine& calls = engine();
    if (!calls.loadBytes) {
        return false;
    }
    // g_bytes_new copies the bytes, so the caller's string may change or go while the engine is
    // still loading.
    GBytes* const data = g_bytes_new(bytes.data(), bytes.size());
    // The charset has to be passed because raw bytes carry no encoding of their own; the address
    // becomes the page's, against which its relative links are resolved.
    calls.loadBytes(view.GetNativeBackend(), data, "text/html",
                    win32::declaredCharset(bytes).c_str(), address.c_str());
    g_bytes_unref(data);
    return true;
}

namespace {

// The engine's C callback for one picture. It takes over the function that snapshotDocument
// allocated, calls it once and frees it on return.
void snapshotReady(GObject* view, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::function<void(cairo_surface_t*)>> done(
        static_cast<std::function<void(cairo_surface_t*)>*>(data));
    GError* error = nullptr;
    cairo_surface_t* const surface = engine().snapshotFinish(view, result, &error);
    // On an error the surface is null and only the error object is freed. The function is called
    // all the same, so whoever waits for the picture learns that the attempt has ended.
    if (error != nullptr) {
        g_error_free(error);
    }
    (*done)(surface);
}

}  // namespace

// The finishing entry is checked as well, although only the callback uses it: once the picture is
// requested there is no way to answer false.
bool snapshotDocument(wxWebView& view, std::function<void(cairo_surface_t*)> done) {
    const SEngine& calls = engine();
    if (!calls.snapshot || !calls.snapshotFinish) {
        return false;
    }
    constexpr int kFullDocument = 1;
    constexpr int kNoOptions = 0;
    // The call returns at once and the callback comes from the main loop, so events have to run
    // before done is called. The null is the cancellable: the request cannot be withdrawn, and
    // what done captures has to live until then.
    calls.snapshot(view.GetNativeBackend(), kFullDocument, kNoOptions, nullptr, &snapshotReady,
                   new std::function<void(cairo_surface_t*)>(std::move(done)));
    return true;
}

void runScriptWithoutResult(wxWebView& view, const std::string& script) {
    const SEngine& calls = engine();
    if (!calls.evaluate) {
        view.RunScriptAsync(wxString::FromUTF8(script));
        return;
    }
    // The length -1 makes the engine read up to the terminating zero. With no callback given, the
    // script's result and its errors are dropped.
    calls.evaluate(view.GetNativeBackend(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
}

// Each object is asked for only when the one before it exists, so a view that has loaded nothing
// gives 0 and not a call on null.
int mainResourceStatus(wxWebView& view) {
    const SEngine& calls = engine();
    if (!calls.mainResource || !calls.resourceResponse || !calls.statusCode) {
        return 0;
    }
    void* const resource = calls.mainResource(view.GetNativeBackend());
    void* const response = resource ? calls.resourceResponse(resource) : nullptr;
    return response ? static_cast<int>(calls.statusCode(response)) : 0;
}

// A file that cannot be read or parsed gives a null certificate and an error, which is freed here;
// its text is not passed on.
bool trustTestCertificateForHost(const std::string& certificateFile, const std::string& host) {
    const SEngine& calls = engine();
    if (!calls.defaultContext || !calls.allowCertificate) {
        return false;
    }
    GError* error = nullptr;
    GTlsCertificate* const certificate =
        g_tls_certificate_new_from_file(certificateFile.c_str(), &error);
    if (certificate == nullptr) {
        g_clear_error(&error);
        return false;
    }
    // The views use the engine's default context (the toolkit makes them with no other).
    calls.allowCertificate(calls.defaultContext(), certificate, host.c_str());
    // The context keeps its own reference to the certificate, so the one from the file is given up
    // here.
    g_object_unref(certificate);
    return true;
}

}  // namespace webbrowser::wx
