#pragma once

#include <vector>

#include "html/HtmlStyle.h"
#include "html/ScriptObject.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace html {

class IHtmlElement;

// Elements in document order.
using TElementList = std::vector<vanto::P<IHtmlElement>>;

// An element of the page a browser shows. Its wrappers ask the browser at every call and keep
// the browser's element alive while they live; failures give the stated defaults, and only
// attribute writes throw (vanto::CException). GUI thread only.
class IHtmlElement : public virtual vanto::IBase {
public:
    // Positions of insertAdjacentHTML.
    static constexpr std::int32_t kBeforeBegin = 0;
    static constexpr std::int32_t kAfterBegin = 1;
    static constexpr std::int32_t kBeforeEnd = 2;
    static constexpr std::int32_t kAfterEnd = 3;

    virtual void blur() = 0;
    virtual void focus() = 0;
    virtual vanto::P<IHtmlStyle> getStyle() const = 0;
    // Any other position is kAfterBegin.
    virtual void insertAdjacentHTML(std::int32_t position, const vanto::String& html) = 0;
    virtual std::vector<vanto::String> getAttributeNames() const = 0;
    virtual bool hasAttribute(const vanto::String& name) const = 0;
    virtual vanto::String getAttribute(const vanto::String& name,
                                       const vanto::String& fallback) const = 0;
    virtual void removeAttribute(const vanto::String& name) = 0;
    virtual void setAttribute(const vanto::String& name, const vanto::String& value) = 0;
    virtual vanto::P<IHtmlElement> querySelector(const vanto::String& selector) const = 0;
    virtual TElementList querySelectorAll(const vanto::String& selector) const = 0;
    virtual void appendChild(const vanto::P<IHtmlElement>& child) = 0;
    virtual vanto::String getTagName() const = 0;
    virtual void setInnerText(const vanto::String& text) = 0;
    virtual vanto::String getInnerText() const = 0;
    virtual void setInnerHTML(const vanto::String& html) = 0;
    // The null text on failure.
    virtual vanto::String getInnerHTML() const = 0;
    virtual vanto::String getId() const = 0;
    virtual void setId(const vanto::String& id) = 0;
    // -1 for what cannot be read.
    virtual TSize getOffsetSize() const = 0;
    virtual TPosition getOffsetPosition() const = 0;
    virtual TSize getScrollSize() const = 0;
    virtual TPosition getScrollPosition() const = 0;
    virtual TSize getClientSize() const = 0;
    virtual TPosition getClientPosition() const = 0;
    virtual TElementList getChildren() const = 0;
    // Tag names compared ignoring case.
    virtual TElementList getChildrenByTagName(const vanto::String& tagName) const = 0;
    virtual void fireEvent(const vanto::String& name) = 0;
    // The callable receives the event as its first argument.
    virtual void addEventListener(const vanto::String& name, js::Callable callable) = 0;
};

// The body and the head of a document.
class IHtmlBodyElement : public virtual IHtmlElement {};
class IHtmlHeadElement : public virtual IHtmlElement {};

class IHtmlInputElement : public virtual IHtmlElement {
public:
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setDisabled(bool disabled) = 0;
    virtual bool isDisabled() const = 0;
    // "text" when the browser tells none.
    virtual vanto::String getType() const = 0;
    virtual void setType(const vanto::String& type) = 0;
    virtual vanto::String getValue() const = 0;
    virtual void setValue(const vanto::String& value) = 0;
    virtual void click() = 0;
    virtual void select() = 0;
};

class IHtmlAnchorElement : public virtual IHtmlElement {
public:
    virtual vanto::P<vanto::IURI> getHref() const = 0;
    virtual void setHref(const vanto::IURI& href) = 0;
    virtual vanto::String getTarget() const = 0;
    virtual void setTarget(const vanto::String& target) = 0;
};

class IHtmlTextAreaElement : public virtual IHtmlElement {
public:
    virtual void setDisabled(bool disabled) = 0;
    virtual bool isDisabled() const = 0;
    virtual vanto::String getType() const = 0;
    virtual vanto::String getValue() const = 0;
    virtual void setValue(const vanto::String& value) = 0;
    virtual void select() = 0;
};

class IHtmlScriptElement : public virtual IHtmlElement {
public:
    virtual void setText(const vanto::String& text) = 0;
    virtual vanto::String getText() const = 0;
    virtual void setType(const vanto::String& type) = 0;
    virtual vanto::String getType() const = 0;
};

class IHtmlImageElement : public virtual IHtmlElement {
public:
    virtual void setSrc(const vanto::IURI& src) = 0;
    virtual vanto::P<vanto::IURI> getSrc() const = 0;
    virtual TSize getSize() const = 0;
    virtual TSize getNaturalSize() const = 0;
    virtual bool isComplete() const = 0;
};

}  // namespace html
