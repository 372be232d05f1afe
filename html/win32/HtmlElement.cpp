#include "html/win32/HtmlElement.h"

#include <cmath>

#include "html/win32/HtmlStyle.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace html::win32 {

namespace {

using Arg = SPageArgument;

Arg text(const vanto::String& value) {
    return Arg::text(value);
}

std::int32_t asInt(double value) {
    return static_cast<std::int32_t>(std::trunc(value));
}

vanto::P<vanto::IURI> uriOf(const vanto::String& text) {
    if (text.isEmpty()) {
        return nullptr;
    }
    return vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(text).get());
}

const char* positionWord(std::int32_t position) {
    switch (position) {
        case IHtmlElement::kBeforeBegin:
            return "beforeBegin";
        case IHtmlElement::kBeforeEnd:
            return "beforeEnd";
        case IHtmlElement::kAfterEnd:
            return "afterEnd";
        default:
            return "afterBegin";
    }
}

bool sameTag(const vanto::String& left, const vanto::String& right) {
    return left.toLowerCase() == right.toLowerCase();
}

}  // namespace

vanto::P<IHtmlElement> CHtmlElement::create(const CPageHandle& page, const SPageValue& value) {
    if (value.kind != SPageValue::Kind::Object || value.tagName.isNull() ||
        value.tagName.isEmpty()) {
        return nullptr;
    }
    const CPageHandle handle = page.handleOf(value);
    const vanto::String& tag = value.tagName;
    if (sameTag(tag, vanto::String("input"))) {
        return vanto::newObject<CHtmlInputElement>(handle);
    }
    if (sameTag(tag, vanto::String("body"))) {
        return vanto::newObject<CHtmlBodyElement>(handle);
    }
    if (sameTag(tag, vanto::String("button"))) {
        return vanto::newObject<CHtmlButtonElement>(handle);
    }
    if (sameTag(tag, vanto::String("a"))) {
        return vanto::newObject<CHtmlAnchorElement>(handle);
    }
    if (sameTag(tag, vanto::String("textarea"))) {
        return vanto::newObject<CHtmlTextAreaElement>(handle);
    }
    if (sameTag(tag, vanto::String("head"))) {
        return vanto::newObject<CHtmlHeadElement>(handle);
    }
    if (sameTag(tag, vanto::String("script"))) {
        return vanto::newObject<CHtmlScriptElement>(handle);
    }
    if (sameTag(tag, vanto::String("img"))) {
        return vanto::newObject<CHtmlImageElement>(handle);
    }
    return vanto::newObject<CHtmlElement>(handle);
}

TElementList CHtmlElement::createList(const CPageHandle& page,
                                      const std::optional<SPageValue>& list) {
    TElementList elements;
    if (!list || list->kind != SPageValue::Kind::List) {
        return elements;
    }
    for (const SPageValue& item : list->items) {
        if (vanto::P<IHtmlElement> element = create(page, item)) {
            elements.push_back(std::move(element));
        }
    }
    return elements;
}

std::pair<std::int32_t, std::int32_t> CHtmlElement::readPair(const char* first, const char* second,
                                                             std::int32_t fallback,
                                                             bool stopAtFirst) const {
    const std::optional<double> one = m_handle.getNumber(first);
    if (!one && stopAtFirst) {
        return {fallback, fallback};
    }
    const std::optional<double> two = m_handle.getNumber(second);
    if (stopAtFirst) {
        return {asInt(*one), two ? asInt(*two) : fallback};
    }
    if (!one || !two) {
        return {fallback, fallback};
    }
    return {asInt(*one), asInt(*two)};
}

void CHtmlElement::setFlag(const char* property, bool value) {
    m_handle.set(property, Arg::boolean(value));
}

bool CHtmlElement::readFlag(const char* property) const {
    return m_handle.getBoolean(property).value_or(false);
}

void CHtmlElement::blur() {
    m_handle.call("blur");
}

void CHtmlElement::focus() {
    m_handle.call("focus");
}

vanto::P<IHtmlStyle> CHtmlElement::getStyle() const {
    const std::optional<SPageValue> style = m_handle.get("style");
    if (!style || style->kind != SPageValue::Kind::Object) {
        return nullptr;
    }
    return vanto::newObject<CHtmlStyle>(m_handle.handleOf(*style));
}

void CHtmlElement::insertAdjacentHTML(std::int32_t position, const vanto::String& html) {
    m_handle.call("insertAdjacentHTML", {text(vanto::String(positionWord(position))), text(html)});
}

std::vector<vanto::String> CHtmlElement::getAttributeNames() const {
    std::vector<vanto::String> names;
    const std::optional<SPageValue> list = m_handle.request("attributeNames");
    if (list && list->kind == SPageValue::Kind::List) {
        for (const SPageValue& name : list->items) {
            names.push_back(name.text);
        }
    }
    return names;
}

bool CHtmlElement::hasAttribute(const vanto::String& name) const {
    const std::optional<SPageValue> value = m_handle.request("attribute", {text(name)});
    return value && value->kind == SPageValue::Kind::Text;
}

vanto::String CHtmlElement::getAttribute(const vanto::String& name,
                                         const vanto::String& fallback) const {
    const std::optional<SPageValue> value = m_handle.request("attribute", {text(name)});
    return value && value->kind == SPageValue::Kind::Text ? value->text : fallback;
}

void CHtmlElement::removeAttribute(const vanto::String& name) {
    if (!m_handle.call("removeAttribute", {text(name)})) {
        throw vanto::CException(vanto::String("Fail to remove attribute '") + name + "'",
                                vanto::String());
    }
}

void CHtmlElement::setAttribute(const vanto::String& name, const vanto::String& value) {
    if (!m_handle.call("setAttribute", {text(name), text(value)})) {
        throw vanto::CException(
            vanto::String("Fail to set attribute '") + name + "' with '" + value + "'",
            vanto::String());
    }
}

vanto::P<IHtmlElement> CHtmlElement::querySelector(const vanto::String& selector) const {
    const std::optional<SPageValue> found = m_handle.call("querySelector", {text(selector)});
    return found ? create(m_handle, *found) : nullptr;
}

TElementList CHtmlElement::querySelectorAll(const vanto::String& selector) const {
    return createList(m_handle, m_handle.request("list", {text(vanto::String("querySelectorAll")),
                                                          text(selector)}));
}

void CHtmlElement::appendChild(const vanto::P<IHtmlElement>& child) {
    const auto* const element = dynamic_cast<const CHtmlElement*>(child.get());
    if (element == nullptr || element->m_handle.getChannel() != m_handle.getChannel()) {
        return;
    }
    m_handle.call("appendChild", {Arg::object(element->m_handle)});
}

vanto::String CHtmlElement::getTagName() const {
    return m_handle.getText("tagName", vanto::String(""));
}

void CHtmlElement::setInnerText(const vanto::String& value) {
    m_handle.set("innerText", text(value));
}

vanto::String CHtmlElement::getInnerText() const {
    return m_handle.getText("innerText", vanto::String(""));
}

void CHtmlElement::setInnerHTML(const vanto::String& html) {
    m_handle.set("innerHTML", text(html));
}

vanto::String CHtmlElement::getInnerHTML() const {
    return m_handle.getText("innerHTML", vanto::String(vanto::Null()));
}

vanto::String CHtmlElement::getId() const {
    return m_handle.getText("id", vanto::String(""));
}

void CHtmlElement::setId(const vanto::String& id) {
    m_handle.set("id", text(id));
}

TSize CHtmlElement::getOffsetSize() const {
    return readPair("offsetWidth", "offsetHeight", -1, true);
}

TPosition CHtmlElement::getOffsetPosition() const {
    return readPair("offsetLeft", "offsetTop", -1, true);
}

TSize CHtmlElement::getScrollSize() const {
    return readPair("scrollWidth", "scrollHeight", 0, false);
}

TPosition CHtmlElement::getScrollPosition() const {
    return readPair("scrollLeft", "scrollTop", 0, false);
}

TSize CHtmlElement::getClientSize() const {
    return readPair("clientWidth", "clientHeight", 0, false);
}

TPosition CHtmlElement::getClientPosition() const {
    return readPair("clientLeft", "clientTop", 0, false);
}

TElementList CHtmlElement::getChildren() const {
    return createList(m_handle, m_handle.request("items", {text(vanto::String("children"))}));
}

TElementList CHtmlElement::getChildrenByTagName(const vanto::String& tagName) const {
    TElementList matching;
    for (const vanto::P<IHtmlElement>& child : getChildren()) {
        if (sameTag(child->getTagName(), tagName)) {
            matching.push_back(child);
        }
    }
    return matching;
}

void CHtmlElement::fireEvent(const vanto::String& name) {
    m_handle.request("fire", {text(name)});
}

void CHtmlElement::addEventListener(const vanto::String& name, js::Callable callable) {
    if (!m_handle.getChannel()) {
        return;
    }
    const std::int64_t listener = m_handle.getChannel()->addListener(std::move(callable));
    m_handle.request("listen", {text(name), Arg::number(static_cast<double>(listener))});
}

void CHtmlButtonElement::setDisabled(bool disabled) {
    setFlag("disabled", disabled);
}

bool CHtmlButtonElement::isDisabled() const {
    return readFlag("disabled");
}

void CHtmlInputElement::setInnerText(const vanto::String&) {}

bool CHtmlInputElement::isChecked() const {
    return readFlag("checked");
}

void CHtmlInputElement::setChecked(bool checked) {
    if (!getHandle().set("checked", Arg::boolean(checked))) {
        throw vanto::CException(vanto::String("Fail to set attribute 'checked' with '") +
                                    (checked ? "true" : "false") + "'",
                                vanto::String());
    }
}

void CHtmlInputElement::setDisabled(bool disabled) {
    setFlag("disabled", disabled);
}

bool CHtmlInputElement::isDisabled() const {
    return readFlag("disabled");
}

vanto::String CHtmlInputElement::getType() const {
    return getHandle().getText("type", vanto::String("text"));
}

void CHtmlInputElement::setType(const vanto::String& type) {
    getHandle().set("type", text(type));
}

vanto::String CHtmlInputElement::getValue() const {
    const std::optional<SPageValue> value = getHandle().get("value");
    if (value && value->kind == SPageValue::Kind::Text) {
        return value->text;
    }
    return getAttribute(vanto::String("value"), vanto::String(""));
}

void CHtmlInputElement::setValue(const vanto::String& value) {
    getHandle().set("value", text(value));
}

void CHtmlInputElement::click() {
    getHandle().call("click");
}

void CHtmlInputElement::select() {
    getHandle().call("select");
}

vanto::P<vanto::IURI> CHtmlAnchorElement::getHref() const {
    return uriOf(getHandle().getText("href", vanto::String("")));
}

void CHtmlAnchorElement::setHref(const vanto::IURI& href) {
    getHandle().set("href", text(href.toString()));
}

vanto::String CHtmlAnchorElement::getTarget() const {
    return getHandle().getText("target", vanto::String(""));
}

void CHtmlAnchorElement::setTarget(const vanto::String& target) {
    getHandle().set("target", text(target));
}

void CHtmlTextAreaElement::setDisabled(bool disabled) {
    setFlag("disabled", disabled);
}

bool CHtmlTextAreaElement::isDisabled() const {
    return readFlag("disabled");
}

vanto::String CHtmlTextAreaElement::getType() const {
    return getHandle().getText("type", vanto::String("text"));
}

vanto::String CHtmlTextAreaElement::getValue() const {
    return getHandle().getText("value", vanto::String(""));
}

void CHtmlTextAreaElement::setValue(const vanto::String& value) {
    getHandle().set("value", text(value));
}

void CHtmlTextAreaElement::select() {
    getHandle().call("select");
}

void CHtmlScriptElement::setText(const vanto::String& value) {
    getHandle().set("text", text(value));
}

vanto::String CHtmlScriptElement::getText() const {
    return getHandle().getText("text", vanto::String(""));
}

void CHtmlScriptElement::setType(const vanto::String& type) {
    getHandle().set("type", text(type));
}

vanto::String CHtmlScriptElement::getType() const {
    return getHandle().getText("type", vanto::String(""));
}

void CHtmlImageElement::setSrc(const vanto::IURI& src) {
    getHandle().set("src", text(src.toString()));
}

vanto::P<vanto::IURI> CHtmlImageElement::getSrc() const {
    return uriOf(getHandle().getText("src", vanto::String("")));
}

TSize CHtmlImageElement::getSize() const {
    return readPair("width", "height", 0, false);
}

TSize CHtmlImageElement::getNaturalSize() const {
    return readPair("naturalWidth", "naturalHeight", 0, false);
}

bool CHtmlImageElement::isComplete() const {
    return readFlag("complete");
}

}  // namespace html::win32
