#include "webbrowser/ExternalBridge.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/VariantContainers.h"

namespace webbrowser {

namespace {

// Bytes of the bridge's secret: enough that a page cannot guess it.
constexpr int kSecretBytes = 16;
// The start of a page's window request; the address follows.
constexpr const char* kOpenPrefix = "open\n";
// The start of a script error of the page; the JSON of message, address, line, column follows.
constexpr const char* kErrorPrefix = "error\n";

std::int32_t defaultPort(const vanto::String& scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    return -1;
}

std::string randomSecret() {
    std::random_device source;
    std::string secret;
    char digits[3];
    for (int i = 0; i < kSecretBytes; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(source() & 0xff));
        secret += digits;
    }
    return secret;
}

// A script argument as the user script sends it: a kind letter and the value's text.
vanto::P<html::js::Value> argumentValue(const vanto::CVariantArray& pair) {
    const vanto::String kind = pair.getString(0, vanto::String());
    const vanto::String text = pair.getString(1, vanto::String());
    if (kind == "n") {
        const std::string digits = text.toStdString();
        char* end = nullptr;
        const double value = std::strtod(digits.c_str(), &end);
        return html::js::makeNumber(end != digits.c_str() ? value : std::nan(""));
    }
    if (kind == "b") {
        return html::js::makeBoolean(text == "true");
    }
    if (kind == "z") {
        return html::js::makeNull();
    }
    if (kind == "u") {
        return html::js::makeUndefined();
    }
    // Texts, and objects as their text: the program reads no page objects.
    return html::js::makeString(text);
}

std::string numberLiteral(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string valueLiteral(const html::js::Handler& result) {
    const vanto::P<html::js::Value>& value = result.getValue();
    if (const auto number = html::js::castToNumber(value)) {
        return numberLiteral(number->getValue());
    }
    if (const auto boolean = html::js::castToBoolean(value)) {
        return boolean->getValue() ? "true" : "false";
    }
    if (html::js::castToNull(value)) {
        return "null";
    }
    if (!value || html::js::castToUndefined(value)) {
        return "undefined";
    }
    return scriptStringLiteral(value->toString());
}

}  // namespace

vanto::String originOf(const vanto::String& url) {
    const vanto::CURI uri(url);
    if (!uri.hasScheme()) {
        return vanto::String();
    }
    const vanto::String scheme = uri.getScheme().toLowerCase();
    if (scheme == "file") {
        return vanto::String("file://");
    }
    if (!uri.hasHost() || uri.getHost().getLength() == 0) {
        return vanto::String();
    }
    vanto::String origin = scheme + "://" + uri.getHost().toLowerCase();
    const std::int32_t port = uri.getPort();
    if (port >= 0 && port != defaultPort(scheme)) {
        origin += ":";
        origin += vanto::String::fromInt(port);
    }
    return origin;
}

std::string scriptStringLiteral(const vanto::String& text) {
    std::string literal = "\"";
    char escape[8];
    for (const char16_t unit : text.toStdU16String()) {
        switch (unit) {
            case u'"':
                literal += "\\\"";
                break;
            case u'\\':
                literal += "\\\\";
                break;
            case u'\n':
                literal += "\\n";
                break;
            default:
                if (unit < 0x20 || unit >= 0x7f || unit == u'<' || unit == u'>' || unit == u'&') {
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
                    literal += escape;
                } else {
                    literal += static_cast<char>(unit);
                }
        }
    }
    return literal + "\"";
}

CExternalBridge::CExternalBridge() : m_secret(randomSecret()) {}

bool CExternalBridge::addPath(const vanto::String& path) {
    bool named = false;
    for (const char16_t unit : path.toStdU16String()) {
        named = named || unit != u'.';
    }
    if (!named || std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end()) {
        return false;
    }
    m_paths.push_back(path);
    return true;
}

std::string CExternalBridge::userScript() const {
    std::string paths = "[";
    for (const vanto::String& path : m_paths) {
        paths += (paths.size() > 1 ? "," : "") + scriptStringLiteral(path);
    }
    paths += "]";
    // Everything the calls use is taken before the page's own scripts run, so a page cannot
    // replace it and read the secret; the secret never enters an object a page can reach, and
    // frames never see it.
    std::string script = R"js((function () {
"use strict";
var handlers = window.webkit && window.webkit.messageHandlers;
var handler = handlers && handlers["@HANDLER@"];
if (!handler) { return; }
var post = Function.prototype.call.bind(handler.postMessage, handler);
var stringify = JSON.stringify;
var asText = String;
var defineProperty = Object.defineProperty;
var NewURL = URL;
defineProperty(window, "open", {
  value: function (url) {
    var address = "about:blank";
    if (url !== undefined && url !== null && asText(url) !== "") {
      try {
        address = new NewURL(asText(url), document.baseURI).href;
      } catch (e) {
        return null;
      }
    }
    post("open\n" + address);
    return null;
  }
});
if (window.top !== window) { return; }
if (@GLOBALS_ORIGIN@ !== "" && location.origin === @GLOBALS_ORIGIN@) {
  @GLOBALS@
}
window.addEventListener("error", function (event) {
  post("error\n" + stringify([asText(event.message), asText(event.filename || ""),
                              event.lineno || 0, event.colno || 0]));
});
var paths = @PATHS@;
if (paths.length === 0) { return; }
var secret = "@SECRET@";
var NewPromise = Promise;
var NewError = Error;
var pending = new Map();
var mapGet = Function.prototype.call.bind(Map.prototype.get);
var mapSet = Function.prototype.call.bind(Map.prototype.set);
var mapDelete = Function.prototype.call.bind(Map.prototype.delete);
var nextId = 1;
function encode(value) {
  switch (typeof value) {
    case "number": return ["n", asText(value)];
    case "boolean": return ["b", value ? "true" : "false"];
    case "undefined": return ["u", ""];
    case "string": return ["s", value];
    default: return value === null ? ["z", ""] : ["o", asText(value)];
  }
}
function makeFunction(path) {
  return function () {
    var id = nextId++;
    var args = [];
    for (var i = 0; i < arguments.length; ++i) { args[i] = encode(arguments[i]); }
    return new NewPromise(function (resolve, reject) {
      mapSet(pending, id, [resolve, reject]);
      post(secret + "\n" + stringify([id, path, args]));
    });
  };
}
defineProperty(window, "@REPLY@", {
  value: function (id, ok, value) {
    var entry = mapGet(pending, id);
    if (!entry) { return; }
    mapDelete(pending, id);
    if (ok) { entry[0](value); } else { entry[1](new NewError(value)); }
  }
});
var external = {};
for (var p = 0; p < paths.length; ++p) {
  var names = paths[p].split(".").filter(function (name) { return name.length > 0; });
  var target = external;
  for (var n = 0; n < names.length && target !== null && typeof target === "object"; ++n) {
    if (!Object.prototype.hasOwnProperty.call(target, names[n])) {
      target[names[n]] = n + 1 < names.length ? {} : makeFunction(paths[p]);
    }
    target = target[names[n]];
  }
}
defineProperty(window, "external", { value: external, enumerable: true });
})();
)js";
    std::string globals;
    for (const auto& [name, literal] : m_globals) {
        globals += "window[" + scriptStringLiteral(name) + "] = " + literal + ";\n";
    }
    const std::string origin = scriptStringLiteral(m_globalsOrigin);
    const std::pair<const char*, std::string> fills[] = {
        {"@GLOBALS_ORIGIN@", origin}, {"@GLOBALS_ORIGIN@", origin}, {"@GLOBALS@", globals},
        {"@HANDLER@", kHandlerName},  {"@PATHS@", paths},           {"@SECRET@", m_secret},
        {"@REPLY@", kReplyFunction}};
    for (const auto& [marker, text] : fills) {
        script.replace(script.find(marker), std::string_view(marker).size(), text);
    }
    return script;
}

void CExternalBridge::setGlobal(const vanto::String& name, const html::js::Handler& value) {
    m_globals[name] = valueLiteral(value);
}

bool CExternalBridge::decode(const vanto::String& message, SExternalCall& call) const {
    const std::string text = message.toStdString();
    if (text.rfind(kOpenPrefix, 0) == 0) {
        const std::string address = text.substr(std::strlen(kOpenPrefix));
        if (address.empty()) {
            return false;
        }
        call = SExternalCall();
        call.openWindow = true;
        call.address = vanto::String::fromUTF8Bytes(address);
        return true;
    }
    if (text.rfind(kErrorPrefix, 0) == 0) {
        return decodeScriptError(text.substr(std::strlen(kErrorPrefix)), call);
    }
    const std::size_t split = text.find('\n');
    if (split == std::string::npos || text.compare(0, split, m_secret) != 0) {
        return false;
    }
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(vanto::String::fromUTF8Bytes(text.substr(split + 1)));
    } catch (const vanto::CException&) {
        return false;
    }
    auto* const parts = vanto::interfaceCast<vanto::CVariantArray>(tree);
    if (parts == nullptr || parts->getCount() != 3) {
        return false;
    }
    const std::int64_t id = parts->getInt64(0, -1);
    const vanto::String path = parts->getString(1, vanto::String());
    auto* const arguments = vanto::interfaceCast<vanto::CVariantArray>(parts->get(2));
    if (id < 0 || std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end() ||
        arguments == nullptr) {
        return false;
    }
    html::js::Arguments decoded;
    for (std::int32_t i = 0; i < arguments->getCount(); ++i) {
        auto* const pair = vanto::interfaceCast<vanto::CVariantArray>(arguments->get(i));
        if (pair == nullptr) {
            return false;
        }
        decoded.append(argumentValue(*pair));
    }
    call.openWindow = false;
    call.address = vanto::String();
    call.id = id;
    call.path = path;
    call.arguments = decoded;
    return true;
}

bool CExternalBridge::decodeScriptError(const std::string& json, SExternalCall& call) {
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(vanto::String::fromUTF8Bytes(json));
    } catch (const vanto::CException&) {
        return false;
    }
    auto* const parts = vanto::interfaceCast<vanto::CVariantArray>(tree);
    if (parts == nullptr || parts->getCount() != 4) {
        return false;
    }
    call = SExternalCall();
    call.scriptError = true;
    call.path = parts->getString(0, vanto::String(""));
    call.address = parts->getString(1, vanto::String(""));
    call.line = static_cast<std::int32_t>(parts->getInt64(2, 0));
    call.column = static_cast<std::int32_t>(parts->getInt64(3, 0));
    return true;
}

std::string CExternalBridge::replyScript(std::int64_t id, const html::js::Handler& result) {
    return std::string("window.") + kReplyFunction + "(" + std::to_string(id) + ", true, " +
           valueLiteral(result) + ");";
}

std::string CExternalBridge::errorScript(std::int64_t id, const vanto::String& message) {
    return std::string("window.") + kReplyFunction + "(" + std::to_string(id) + ", false, " +
           scriptStringLiteral(message) + ");";
}

}  // namespace webbrowser
