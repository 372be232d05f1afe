#pragma once

#include "html/HtmlElement.h"
#include "html/HtmlEvent.h"
#include "html/ScriptValue.h"

namespace html::js {

// An element of the page handed over as a script value; equal to another one over the same
// element object.
class DomElement : public vanto::CObject, public Value {
public:
    explicit DomElement(const vanto::P<IHtmlElement>& element) : m_element(element) {}

    const vanto::P<IHtmlElement>& getElement() const { return m_element; }
    bool equals(const Value* other) const override;

private:
    vanto::P<IHtmlElement> m_element;
};

// An event of the page handed over as a script value; equal to another one over the same
// event object.
class HtmlEvent : public vanto::CObject, public Value {
public:
    explicit HtmlEvent(const vanto::P<IHtmlEvent>& event) : m_event(event) {}

    const vanto::P<IHtmlEvent>& getEvent() const { return m_event; }
    bool equals(const Value* other) const override;

private:
    vanto::P<IHtmlEvent> m_event;
};

// A mouse event: equal only to another mouse event over the same event object.
class HtmlMouseEvent : public HtmlEvent {
public:
    explicit HtmlMouseEvent(const vanto::P<IHtmlMouseEvent>& event);

    vanto::P<IHtmlMouseEvent> getMouseEvent() const;
    bool equals(const Value* other) const override;
};

vanto::P<Value> makeDomElement(const vanto::P<IHtmlElement>& element);
vanto::P<Value> makeHtmlEvent(const vanto::P<IHtmlEvent>& event);
vanto::P<Value> makeHtmlMouseEvent(const vanto::P<IHtmlMouseEvent>& event);

vanto::P<DomElement> castToDomElement(const vanto::P<Value>& value);
vanto::P<HtmlEvent> castToHtmlEvent(const vanto::P<Value>& value);
vanto::P<HtmlMouseEvent> castToHtmlMouseEvent(const vanto::P<Value>& value);

}  // namespace html::js
