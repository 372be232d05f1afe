#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "html/ScriptCall.h"
#include "vanto/core/String.h"

namespace webbrowser {

// The origin of an address as browsers write it: "scheme://host" with ":port" unless the port
// is the scheme's default, scheme and host in lower case; "file://" for local files. Empty
// for addresses without a host (about:, data:, unparsable text): such pages have no origin
// that could be trusted.
vanto::String originOf(const vanto::String& url);

// The text as a JavaScript string literal in double quotes that is also safe inside an HTML
// script element ("<", ">", "&" and the line separators escaped).
std::string scriptStringLiteral(const vanto::String& text);

// One message of a page's script: a call on the external object, or a page's request to open
// a window (window.open) with the address resolved against the page.
struct SExternalCall {
    bool openWindow = false;
    // An error a script of the page did not catch: the message in path, the script's address in
    // address, its line and column.
    bool scriptError = false;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int64_t id = 0;
    vanto::String path;
    html::js::Arguments arguments;
    vanto::String address;
};

// The page side of the external object of one browser window and the messages it sends.
//
// The user script it writes runs at the start of every top-level document (never in frames):
// it defines window.external with one function per added path (when there are any) and sends
// every call to the program's script message handler. It also routes window.open of every
// page and frame to the program, which decides about new windows itself (window.open answers
// null); such a request carries no secret, as a link to a new window needs none either. The script
// holds a secret of this bridge that no page script can reach and sends it with every call, so a
// message without it (a frame, or a page posting to the handler itself) is refused. Each external
// function returns a Promise that the program settles with the listener's answer or error
// (replyScript, errorScript).
//
// The bridge does not know which page sent a call: the browser window checks the origin of
// its current page before it answers. GUI thread only.
class CExternalBridge {
public:
    // The name of the script message handler the user script posts to.
    static constexpr const char* kHandlerName = "tarnwellExternal";
    // The page's function that settles a call's Promise.
    static constexpr const char* kReplyFunction = "__tarnwellExternalReply";

    CExternalBridge();

    // Adds the dotted path (empty names skipped); false when it was there already or has no
    // name at all.
    bool addPath(const vanto::String& path);
    const std::vector<vanto::String>& getPaths() const { return m_paths; }

    // A global that the top document of a page of the origin finds before its own scripts run:
    // texts, numbers, booleans and null (other values are undefined there). Replaces the value
    // of the name; an empty origin gives no page the globals.
    void setGlobal(const vanto::String& name, const html::js::Handler& value);
    void setGlobalsOrigin(const vanto::String& origin) { m_globalsOrigin = origin; }

    std::string userScript() const;
    // Reads a message of the user script; false when it is no window request and does not
    // carry this bridge's secret or call an added path (the call is then left as it was).
    bool decode(const vanto::String& message, SExternalCall& call) const;
    // The script that resolves the call's Promise with the value (undefined for an empty one).
    static std::string replyScript(std::int64_t id, const html::js::Handler& result);
    // The script that rejects the call's Promise with an Error of the message.
    static std::string errorScript(std::int64_t id, const vanto::String& message);

private:
    static bool decodeScriptError(const std::string& json, SExternalCall& call);

    std::string m_secret;
    std::vector<vanto::String> m_paths;
    std::map<vanto::String, std::string> m_globals;
    vanto::String m_globalsOrigin;
};

}  // namespace webbrowser
