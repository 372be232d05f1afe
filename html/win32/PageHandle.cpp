#include "html/win32/PageHandle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vanto/core/Cast.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/VariantContainers.h"

namespace html::win32 {

namespace {

// The runtime keeps the page objects the program holds, by number, for one document: a new
// document has a new runtime with another document text, so handles of an earlier document
// find nothing. Values go out as {"n"}, {"s"}, {"b"}, {"z"}, {"u"}, {"o", "d", ...} and
// {"a": [...]}; a failure as {"x": message}.
const char* const kRuntime = R"js(
if (!Object.prototype.hasOwnProperty.call(window, "__tarnwellPage")) {
  Object.defineProperty(window, "__tarnwellPage", { value: (function () {
    "use strict";
    var documentText = String(Math.random()).slice(2) + "-" + Date.now();
    var handlers = window.webkit && window.webkit.messageHandlers;
    var handler = handlers && handlers["@HANDLER@"];
    var post = handler ? Function.prototype.call.bind(handler.postMessage, handler) : null;
    var stringify = JSON.stringify;
    var objects = [null];
    var numbers = new Map();
    function List(items) { this.items = items; }
    function hold(object) {
      var number = numbers.get(object);
      if (number === undefined) {
        number = objects.length;
        objects.push(object);
        numbers.set(object, number);
      }
      return number;
    }
    function encode(value) {
      if (value instanceof List) { return { a: value.items.map(encode) }; }
      switch (typeof value) {
        case "number": return { n: String(value) };
        case "string": return { s: value };
        case "boolean": return { b: value };
        case "undefined": return { u: 1 };
      }
      if (value === null) { return { z: 1 }; }
      var out = { o: hold(value), d: documentText };
      if (typeof value === "function") { out.f = 1; }
      if (value instanceof Element) { out.e = value.tagName; }
      if (value instanceof MouseEvent) { out.m = 1; } else if (value instanceof Event) { out.v = 1; }
      return out;
    }
    function decode(value) {
      if ("n" in value) { return Number(value.n); }
      if ("s" in value) { return value.s; }
      if ("b" in value) { return value.b; }
      if ("z" in value) { return null; }
      if ("o" in value) { return target(value.o); }
      if ("p" in value) { return programProxy(value.p, value.f === 1); }
      return undefined;
    }
    // Proxies of the program's objects: calls give Promises that the program settles.
    var proxies = new Map();
    var pending = new Map();
    var lastCall = 0;
    function ask(number, kind, member, values) {
      if (!post) { return Promise.reject(new Error("The program cannot be reached.")); }
      var call = ++lastCall;
      var answer = new Promise(function (resolve, reject) {
        pending.set(call, { resolve: resolve, reject: reject });
      });
      post("@PREFIX@" + stringify({ c: call, p: number, k: kind, m: member, d: documentText,
                                    a: values.map(encode) }));
      return answer;
    }
    function programProxy(number, callable) {
      var known = proxies.get(number);
      if (known) { return known; }
      var proxy = new Proxy(callable ? function () {} : {}, {
        get: function (base, name) {
          if (typeof name !== "string" || name === "then") { return undefined; }
          return function () { return ask(number, "call", name, Array.prototype.slice.call(arguments)); };
        },
        set: function (base, name, value) {
          if (typeof name === "string") { ask(number, "put", name, [value]); }
          return true;
        },
        deleteProperty: function (base, name) {
          if (typeof name === "string") { ask(number, "remove", name, []); }
          return true;
        },
        apply: function (base, self, values) { return ask(number, "call", "", values); }
      });
      proxies.set(number, proxy);
      return proxy;
    }
    function target(number) {
      if (number <= 0 || number >= objects.length) { throw new Error("gone"); }
      return objects[number];
    }
    var operations = {
      document: function () { return document; },
      window: function () { return window; },
      get: function (object, name) { return object[name]; },
      set: function (object, name, value) { object[name] = value; return true; },
      has: function (object, name) { return name in object; },
      keys: function (object) { return new List(Object.keys(object)); },
      remove: function (object, name) { return delete object[name]; },
      call: function (object, name) {
        return object[name].apply(object, Array.prototype.slice.call(arguments, 2));
      },
      apply: function (object) {
        return object.apply(undefined, Array.prototype.slice.call(arguments, 1));
      },
      items: function (object, name) { return new List(Array.prototype.slice.call(object[name])); },
      list: function (object, name) {
        var found = object[name].apply(object, Array.prototype.slice.call(arguments, 2));
        return new List(Array.prototype.slice.call(found));
      },
      attributeNames: function (object) {
        return new List(Array.prototype.map.call(object.attributes, function (a) { return a.name; }));
      },
      attribute: function (object, name) {
        return object.hasAttribute(name) ? object.getAttribute(name) : null;
      },
      fire: function (object, name) {
        return object.dispatchEvent(new Event(name, { bubbles: true, cancelable: true }));
      },
      style: function (object, name) { return object.style[name]; },
      computed: function (object, name) { return getComputedStyle(object)[name]; },
      settle: function (call, ok, value) {
        var waiting = pending.get(call);
        if (!waiting) { return false; }
        pending.delete(call);
        if (ok) { waiting.resolve(value); } else { waiting.reject(new Error(String(value))); }
        return true;
      },
      listen: function (object, name, number) {
        if (!post) { return false; }
        object.addEventListener(name, function (event) {
          post("@PREFIX@" + stringify({ l: number, e: encode(event) }));
        });
        return true;
      }
    };
    return function (documentOfHandle, number, operation, values) {
      try {
        var args = values.map(decode);
        if (operation !== "document" && operation !== "window" && operation !== "settle") {
          if (documentOfHandle !== documentText) { throw new Error("gone"); }
          args.unshift(target(number));
        }
        return JSON.stringify({ r: encode(operations[operation].apply(null, args)) });
      } catch (e) {
        return JSON.stringify({ x: String(e) });
      }
    };
  })() });
}
)js";

std::string jsonString(const vanto::String& text) {
    std::string literal = "\"";
    char escape[8];
    for (const char16_t unit : text.toStdU16String()) {
        if (unit == u'"' || unit == u'\\') {
            literal += '\\';
            literal += static_cast<char>(unit);
        } else if (unit < 0x20 || unit >= 0x7f || unit == u'<' || unit == u'>') {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            literal += escape;
        } else {
            literal += static_cast<char>(unit);
        }
    }
    return literal + "\"";
}

std::string numberText(double value) {
    if (std::isnan(value)) {
        return "\"NaN\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    char text[40];
    std::snprintf(text, sizeof text, "\"%.17g\"", value);
    return text;
}

SPageValue readValue(const vanto::CVariantMap& map) {
    SPageValue value;
    if (map.get(vanto::String("n"))) {
        value.kind = SPageValue::Kind::Number;
        value.number = std::strtod(
            map.getString(vanto::String("n"), vanto::String("NaN")).toStdString().c_str(), nullptr);
    } else if (map.get(vanto::String("s"))) {
        value.kind = SPageValue::Kind::Text;
        value.text = map.getString(vanto::String("s"), vanto::String(""));
    } else if (map.get(vanto::String("b"))) {
        value.kind = SPageValue::Kind::Boolean;
        value.boolean = map.getBool(vanto::String("b"), false);
    } else if (map.get(vanto::String("z"))) {
        value.kind = SPageValue::Kind::Null;
    } else if (map.get(vanto::String("o"))) {
        value.kind = SPageValue::Kind::Object;
        value.handle = map.getInt64(vanto::String("o"), 0);
        value.document = map.getString(vanto::String("d"), vanto::String("")).toStdString();
        value.function = map.get(vanto::String("f")) != nullptr;
        value.tagName = map.getString(vanto::String("e"), vanto::String());
        value.mouseEvent = map.get(vanto::String("m")) != nullptr;
        value.event = value.mouseEvent || map.get(vanto::String("v")) != nullptr;
    } else if (const auto items = map.getArray(vanto::String("a"))) {
        value.kind = SPageValue::Kind::List;
        for (std::int32_t i = 0; i < items->getCount(); ++i) {
            if (const auto item = items->getMap(i)) {
                value.items.push_back(readValue(*item));
            }
        }
    }
    return value;
}

}  // namespace

const std::string& pageRuntimeScript() {
    static const std::string script = [] {
        std::string text(kRuntime);
        const std::pair<const char*, const char*> fills[] = {{"@HANDLER@", kPageMessageHandler},
                                                             {"@PREFIX@", "page\\n"}};
        for (const auto& [marker, fill] : fills) {
            for (std::size_t at = text.find(marker); at != std::string::npos;
                 at = text.find(marker, at + std::string_view(fill).size())) {
                text.replace(at, std::string_view(marker).size(), fill);
            }
        }
        return text;
    }();
    return script;
}

std::optional<std::pair<std::int64_t, SPageValue>> decodePageMessage(const std::string& message) {
    constexpr std::string_view prefix = "page\n";
    if (message.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(
            vanto::String::fromUTF8Bytes(std::string_view(message).substr(prefix.size())));
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
    auto* const parts = vanto::interfaceCast<vanto::CVariantMap>(tree);
    const auto event = parts ? parts->getMap(vanto::String("e")) : nullptr;
    if (!event) {
        return std::nullopt;
    }
    return std::make_pair(parts->getInt64(vanto::String("l"), -1), readValue(*event));
}

std::optional<SProgramCall> decodeProgramCall(const std::string& message) {
    constexpr std::string_view prefix = "page\n";
    if (message.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(
            vanto::String::fromUTF8Bytes(std::string_view(message).substr(prefix.size())));
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
    auto* const parts = vanto::interfaceCast<vanto::CVariantMap>(tree);
    if (parts == nullptr || !parts->get(vanto::String("c"))) {
        return std::nullopt;
    }
    SProgramCall call;
    const vanto::String kind = parts->getString(vanto::String("k"), vanto::String(""));
    if (kind == "put") {
        call.kind = SProgramCall::Kind::Put;
    } else if (kind == "remove") {
        call.kind = SProgramCall::Kind::Remove;
    } else if (kind != "call") {
        return std::nullopt;
    }
    call.call = parts->getInt64(vanto::String("c"), 0);
    call.object = parts->getInt64(vanto::String("p"), 0);
    call.document = parts->getString(vanto::String("d"), vanto::String("")).toStdString();
    call.member = parts->getString(vanto::String("m"), vanto::String(""));
    if (const auto values = parts->getArray(vanto::String("a"))) {
        for (std::int32_t i = 0; i < values->getCount(); ++i) {
            if (const auto value = values->getMap(i)) {
                call.arguments.push_back(readValue(*value));
            }
        }
    }
    return call;
}

void settleProgramCall(const vanto::P<IPageChannel>& channel, const SProgramCall& call, bool ok,
                       const SPageArgument& value) {
    const CPageHandle runtime(channel, call.document, 0);
    runtime.request("settle", {SPageArgument::number(static_cast<double>(call.call)),
                               SPageArgument::boolean(ok), value});
}

SPageArgument SPageArgument::program(std::int64_t number, bool function) {
    return {"{\"p\":" + std::to_string(number) + (function ? ",\"f\":1}" : "}")};
}

SPageArgument SPageArgument::undefinedValue() {
    return {R"({"u":1})"};
}

SPageArgument SPageArgument::null() {
    return {R"({"z":1})"};
}

SPageArgument SPageArgument::boolean(bool value) {
    return {value ? R"({"b":true})" : R"({"b":false})"};
}

SPageArgument SPageArgument::number(double value) {
    return {"{\"n\":" + numberText(value) + "}"};
}

SPageArgument SPageArgument::text(const vanto::String& value) {
    return {"{\"s\":" + jsonString(value) + "}"};
}

SPageArgument SPageArgument::object(const CPageHandle& handle) {
    return {"{\"o\":" + std::to_string(handle.getId()) + "}"};
}

std::optional<CPageHandle> CPageHandle::current(const vanto::P<IPageChannel>& channel,
                                                bool window) {
    const CPageHandle none(channel, std::string(), 0);
    const std::optional<SPageValue> document = none.request(window ? "window" : "document");
    if (!document || document->kind != SPageValue::Kind::Object) {
        return std::nullopt;
    }
    return none.handleOf(*document);
}

CPageHandle CPageHandle::handleOf(const SPageValue& value) const {
    return CPageHandle(m_channel, value.document, value.handle);
}

std::optional<SPageValue> CPageHandle::request(const char* operation,
                                               const std::vector<SPageArgument>& arguments) const {
    if (!m_channel) {
        return std::nullopt;
    }
    std::string values = "[";
    for (const SPageArgument& argument : arguments) {
        values += (values.size() > 1 ? "," : "") + argument.json;
    }
    values += "]";
    const std::string script =
        "(function () {" + pageRuntimeScript() + "return window.__tarnwellPage(" +
        jsonString(vanto::String::fromUTF8Bytes(m_document)) + ", " + std::to_string(m_id) +
        ", \"" + operation + "\", " + values + "); })()";
    std::string result;
    if (!m_channel->runScript(script, result)) {
        return std::nullopt;
    }
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(vanto::String::fromUTF8Bytes(result));
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
    auto* const answer = vanto::interfaceCast<vanto::CVariantMap>(tree);
    if (answer == nullptr) {
        return std::nullopt;
    }
    const auto value = answer->getMap(vanto::String("r"));
    if (!value) {
        return std::nullopt;
    }
    return readValue(*value);
}

std::optional<SPageValue> CPageHandle::get(const char* property) const {
    return request("get", {SPageArgument::text(vanto::String(property))});
}

bool CPageHandle::set(const char* property, const SPageArgument& value) const {
    return request("set", {SPageArgument::text(vanto::String(property)), value}).has_value();
}

std::optional<SPageValue> CPageHandle::call(const char* method,
                                            const std::vector<SPageArgument>& arguments) const {
    std::vector<SPageArgument> all{SPageArgument::text(vanto::String(method))};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return request("call", all);
}

vanto::String CPageHandle::getText(const char* property, const vanto::String& fallback) const {
    const std::optional<SPageValue> value = get(property);
    return value && value->kind == SPageValue::Kind::Text ? value->text : fallback;
}

std::optional<double> CPageHandle::getNumber(const char* property) const {
    const std::optional<SPageValue> value = get(property);
    if (!value || value->kind != SPageValue::Kind::Number) {
        return std::nullopt;
    }
    return value->number;
}

std::optional<bool> CPageHandle::getBoolean(const char* property) const {
    const std::optional<SPageValue> value = get(property);
    if (!value || value->kind != SPageValue::Kind::Boolean) {
        return std::nullopt;
    }
    return value->boolean;
}

}  // namespace html::win32
