#include "html/ScriptElementValue.h"

#include "html/ScriptCast.h"

namespace html::js {

namespace {

bool sameObject(const vanto::IBase* left, const vanto::IBase* right) {
    return left != nullptr && left == right;
}

}  // namespace

bool DomElement::equals(const Value* other) const {
    const auto* const element = dynamic_cast<const DomElement*>(other);
    return element != nullptr && sameObject(element->m_element.get(), m_element.get());
}

bool HtmlEvent::equals(const Value* other) const {
    const auto* const event = dynamic_cast<const HtmlEvent*>(other);
    return event != nullptr && sameObject(event->m_event.get(), m_event.get());
}

HtmlMouseEvent::HtmlMouseEvent(const vanto::P<IHtmlMouseEvent>& event) : HtmlEvent(event) {}

vanto::P<IHtmlMouseEvent> HtmlMouseEvent::getMouseEvent() const {
    return vanto::P<IHtmlMouseEvent>(vanto::interfaceCast<IHtmlMouseEvent>(getEvent()));
}

bool HtmlMouseEvent::equals(const Value* other) const {
    return HtmlEvent::equals(other) && dynamic_cast<const HtmlMouseEvent*>(other) != nullptr;
}

vanto::P<Value> makeDomElement(const vanto::P<IHtmlElement>& element) {
    return vanto::newObject<DomElement>(element);
}

vanto::P<Value> makeHtmlEvent(const vanto::P<IHtmlEvent>& event) {
    return vanto::newObject<HtmlEvent>(event);
}

vanto::P<Value> makeHtmlMouseEvent(const vanto::P<IHtmlMouseEvent>& event) {
    return vanto::newObject<HtmlMouseEvent>(event);
}

vanto::P<DomElement> castToDomElement(const vanto::P<Value>& value) {
    return castTo<DomElement>(value);
}

vanto::P<HtmlEvent> castToHtmlEvent(const vanto::P<Value>& value) {
    return castTo<HtmlEvent>(value);
}

vanto::P<HtmlMouseEvent> castToHtmlMouseEvent(const vanto::P<Value>& value) {
    return castTo<HtmlMouseEvent>(value);
}

}  // namespace html::js
