#include "html/win32/HtmlDocument.h"

#include <algorithm>

#include "html/win32/DispatchUtils.h"
#include "html/win32/HtmlElement.h"
#include "html/win32/PageDispatch.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"

namespace html::win32 {

namespace {

using Arg = SPageArgument;

vanto::P<vanto::IURI> uriOf(const vanto::String& text) {
    if (text.isEmpty()) {
        return nullptr;
    }
    return vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(text).get());
}

}  // namespace

vanto::P<IHtmlDocument> CHtmlDocument::current(const vanto::P<IPageChannel>& channel) {
    const std::optional<CPageHandle> document = CPageHandle::current(channel);
    if (!document) {
        return nullptr;
    }
    return vanto::newObject<CHtmlDocument>(*document);
}

vanto::P<IHtmlElement> CHtmlDocument::element(const std::optional<SPageValue>& value) const {
    return value ? CHtmlElement::create(m_document, *value) : nullptr;
}

vanto::String CHtmlDocument::getTitle() const {
    return m_document.getText("title", vanto::String(""));
}

vanto::P<vanto::gui::IImage> CHtmlDocument::renderToImage() {
    const vanto::P<IHtmlBodyElement> body = getBody();
    if (!body || !m_document.isValid()) {
        return nullptr;
    }
    const TSize size = body->getScrollSize();
    if (size.first <= 0 || size.second <= 0) {
        return nullptr;
    }
    return m_document.getChannel()->renderPage(std::min(size.first, kMaxPagePictureSide),
                                               std::min(size.second, kMaxPagePictureSide));
}

void CHtmlDocument::setURL(const vanto::IURI& uri) {
    m_document.set("location", Arg::text(uri.toString()));
}

vanto::P<vanto::IURI> CHtmlDocument::getURL() const {
    return uriOf(m_document.getText("URL", vanto::String("")));
}

void CHtmlDocument::setDomain(const vanto::IURI& uri) {
    m_document.set("domain", Arg::text(uri.toString()));
}

vanto::P<vanto::IURI> CHtmlDocument::getDomain() const {
    return uriOf(m_document.getText("domain", vanto::String("")));
}

vanto::P<IHtmlElement> CHtmlDocument::createElement(const vanto::String& tagName) {
    return element(m_document.call("createElement", {Arg::text(tagName)}));
}

js::Handler CHtmlDocument::getScript() const {
    const std::optional<SPageValue> window = m_document.get("defaultView");
    if (!window || window->kind != SPageValue::Kind::Object) {
        return js::Handler();
    }
    const TComPtr<IDispatchEx> dispatch =
        TComPtr<IDispatchEx>::adopt(new CPageDispatch(m_document.handleOf(*window), *window));
    return js::Handler(DispatchUtils::convertIDispatchToObject(dispatch.get(), dispatch.get()));
}

js::Handler CHtmlDocument::getScriptProperty(const vanto::String& name) const {
    const js::Handler script = getScript();
    const vanto::P<js::Object> object = script.toObject();
    if (!object || !object->hasProperty(name)) {
        return js::Handler();
    }
    return object->getProperty(name);
}

void CHtmlDocument::setScriptProperty(const vanto::String& name, const vanto::P<js::Value>& value) {
    if (!value) {
        return;
    }
    const js::Handler script = getScript();
    if (script.isObject()) {
        script[name] = value;
    }
}

vanto::P<IHtmlHeadElement> CHtmlDocument::getHead() const {
    return vanto::P<IHtmlHeadElement>(
        vanto::interfaceCast<IHtmlHeadElement>(getElementByTagName(vanto::String("head"))));
}

vanto::P<IHtmlBodyElement> CHtmlDocument::getBody() const {
    return vanto::P<IHtmlBodyElement>(
        vanto::interfaceCast<IHtmlBodyElement>(element(m_document.get("body"))));
}

void CHtmlDocument::setLanguage(const vanto::String& language) {
    const std::optional<SPageValue> root = m_document.get("documentElement");
    if (root && root->kind == SPageValue::Kind::Object) {
        m_document.handleOf(*root).set("lang", Arg::text(language));
    }
}

vanto::String CHtmlDocument::getLanguage() const {
    const std::optional<SPageValue> root = m_document.get("documentElement");
    if (!root || root->kind != SPageValue::Kind::Object) {
        return vanto::String("");
    }
    return m_document.handleOf(*root).getText("lang", vanto::String(""));
}

vanto::P<IHtmlElement> CHtmlDocument::getActiveElement() const {
    return element(m_document.get("activeElement"));
}

TElementList CHtmlDocument::getAllElements() const {
    return CHtmlElement::createList(m_document,
                                    m_document.request("items", {Arg::text(vanto::String("all"))}));
}

vanto::P<IHtmlElement> CHtmlDocument::querySelector(const vanto::String& selector) const {
    return element(m_document.call("querySelector", {Arg::text(selector)}));
}

TElementList CHtmlDocument::querySelectorAll(const vanto::String& selector) const {
    return CHtmlElement::createList(
        m_document, m_document.request("list", {Arg::text(vanto::String("querySelectorAll")),
                                                Arg::text(selector)}));
}

vanto::P<IHtmlElement> CHtmlDocument::getElementById(const vanto::String& id) const {
    return element(m_document.call("getElementById", {Arg::text(id)}));
}

TElementList CHtmlDocument::getElementsByTagName(const vanto::String& tagName) const {
    return CHtmlElement::createList(
        m_document, m_document.request("list", {Arg::text(vanto::String("getElementsByTagName")),
                                                Arg::text(tagName)}));
}

vanto::P<IHtmlElement> CHtmlDocument::getElementByTagName(const vanto::String& tagName) const {
    const TElementList elements = getElementsByTagName(tagName);
    return elements.empty() ? nullptr : elements.front();
}

}  // namespace html::win32
