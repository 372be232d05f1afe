#pragma once

#include "html/HtmlElement.h"
#include "html/win32/PageHandle.h"

namespace html::win32 {

// An element of the page over its page handle. The factory picks the class by tag name.
class CHtmlElement : public vanto::CObject, public virtual IHtmlElement {
public:
    explicit CHtmlElement(CPageHandle handle) : m_handle(std::move(handle)) {}

    // The element the page value stands for; empty when it is no element.
    static vanto::P<IHtmlElement> create(const CPageHandle& page, const SPageValue& value);
    // The elements of a list result, in order; an empty list when it is none.
    static TElementList createList(const CPageHandle& page, const std::optional<SPageValue>& list);

    const CPageHandle& getHandle() const { return m_handle; }

    void blur() override;
    void focus() override;
    vanto::P<IHtmlStyle> getStyle() const override;
    void insertAdjacentHTML(std::int32_t position, const vanto::String& html) override;
    std::vector<vanto::String> getAttributeNames() const override;
    bool hasAttribute(const vanto::String& name) const override;
    vanto::String getAttribute(const vanto::String& name,
                               const vanto::String& fallback) const override;
    void removeAttribute(const vanto::String& name) override;
    void setAttribute(const vanto::String& name, const vanto::String& value) override;
    vanto::P<IHtmlElement> querySelector(const vanto::String& selector) const override;
    TElementList querySelectorAll(const vanto::String& selector) const override;
    void appendChild(const vanto::P<IHtmlElement>& child) override;
    vanto::String getTagName() const override;
    void setInnerText(const vanto::String& text) override;
    vanto::String getInnerText() const override;
    void setInnerHTML(const vanto::String& html) override;
    vanto::String getInnerHTML() const override;
    vanto::String getId() const override;
    void setId(const vanto::String& id) override;
    TSize getOffsetSize() const override;
    TPosition getOffsetPosition() const override;
    TSize getScrollSize() const override;
    TPosition getScrollPosition() const override;
    TSize getClientSize() const override;
    TPosition getClientPosition() const override;
    TElementList getChildren() const override;
    TElementList getChildrenByTagName(const vanto::String& tagName) const override;
    void fireEvent(const vanto::String& name) override;
    void addEventListener(const vanto::String& name, js::Callable callable) override;

protected:
    // Two integer properties; (fallback, fallback) when either is missing, and with
    // stopAtFirst a missing first one leaves the second unread.
    std::pair<std::int32_t, std::int32_t> readPair(const char* first, const char* second,
                                                   std::int32_t fallback, bool stopAtFirst) const;
    void setFlag(const char* property, bool value);
    bool readFlag(const char* property) const;

private:
    CPageHandle m_handle;
};

class CHtmlBodyElement : public CHtmlElement, public IHtmlBodyElement {
public:
    using CHtmlElement::CHtmlElement;
};

class CHtmlHeadElement : public CHtmlElement, public IHtmlHeadElement {
public:
    using CHtmlElement::CHtmlElement;
};

class CHtmlButtonElement : public CHtmlElement {
public:
    using CHtmlElement::CHtmlElement;
    virtual void setDisabled(bool disabled);
    virtual bool isDisabled() const;
};

class CHtmlInputElement : public CHtmlElement, public IHtmlInputElement {
public:
    using CHtmlElement::CHtmlElement;
    // An input has no inner text: nothing changes.
    void setInnerText(const vanto::String& text) override;
    bool isChecked() const override;
    // A refused change raises vanto::CException.
    void setChecked(bool checked) override;
    void setDisabled(bool disabled) override;
    bool isDisabled() const override;
    vanto::String getType() const override;
    void setType(const vanto::String& type) override;
    vanto::String getValue() const override;
    void setValue(const vanto::String& value) override;
    void click() override;
    void select() override;
};

class CHtmlAnchorElement : public CHtmlElement, public IHtmlAnchorElement {
public:
    using CHtmlElement::CHtmlElement;
    vanto::P<vanto::IURI> getHref() const override;
    void setHref(const vanto::IURI& href) override;
    vanto::String getTarget() const override;
    void setTarget(const vanto::String& target) override;
};

class CHtmlTextAreaElement : public CHtmlElement, public IHtmlTextAreaElement {
public:
    using CHtmlElement::CHtmlElement;
    void setDisabled(bool disabled) override;
    bool isDisabled() const override;
    vanto::String getType() const override;
    vanto::String getValue() const override;
    void setValue(const vanto::String& value) override;
    void select() override;
};

class CHtmlScriptElement : public CHtmlElement, public IHtmlScriptElement {
public:
    using CHtmlElement::CHtmlElement;
    void setText(const vanto::String& text) override;
    vanto::String getText() const override;
    void setType(const vanto::String& type) override;
    vanto::String getType() const override;
};

class CHtmlImageElement : public CHtmlElement, public IHtmlImageElement {
public:
    using CHtmlElement::CHtmlElement;
    void setSrc(const vanto::IURI& src) override;
    vanto::P<vanto::IURI> getSrc() const override;
    TSize getSize() const override;
    TSize getNaturalSize() const override;
    bool isComplete() const override;
};

}  // namespace html::win32
