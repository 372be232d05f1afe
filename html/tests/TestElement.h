#pragma once

#include "html/HtmlElement.h"

namespace html::testing {

// An element of no page, for values that only hold one.
class TestElement : public vanto::CObject, public IHtmlElement {
public:
    void blur() override {}
    void focus() override {}
    vanto::P<IHtmlStyle> getStyle() const override { return nullptr; }
    void insertAdjacentHTML(std::int32_t, const vanto::String&) override {}
    std::vector<vanto::String> getAttributeNames() const override { return {}; }
    bool hasAttribute(const vanto::String&) const override { return false; }
    vanto::String getAttribute(const vanto::String&, const vanto::String& fallback) const override {
        return fallback;
    }
    void removeAttribute(const vanto::String&) override {}
    void setAttribute(const vanto::String&, const vanto::String&) override {}
    vanto::P<IHtmlElement> querySelector(const vanto::String&) const override { return nullptr; }
    TElementList querySelectorAll(const vanto::String&) const override { return {}; }
    void appendChild(const vanto::P<IHtmlElement>&) override {}
    vanto::String getTagName() const override { return vanto::String("DIV"); }
    void setInnerText(const vanto::String&) override {}
    vanto::String getInnerText() const override { return vanto::String(""); }
    void setInnerHTML(const vanto::String&) override {}
    vanto::String getInnerHTML() const override { return vanto::String(""); }
    vanto::String getId() const override { return vanto::String(""); }
    void setId(const vanto::String&) override {}
    TSize getOffsetSize() const override { return {0, 0}; }
    TPosition getOffsetPosition() const override { return {0, 0}; }
    TSize getScrollSize() const override { return {0, 0}; }
    TPosition getScrollPosition() const override { return {0, 0}; }
    TSize getClientSize() const override { return {0, 0}; }
    TPosition getClientPosition() const override { return {0, 0}; }
    TElementList getChildren() const override { return {}; }
    TElementList getChildrenByTagName(const vanto::String&) const override { return {}; }
    void fireEvent(const vanto::String&) override {}
    void addEventListener(const vanto::String&, js::Callable) override {}
};

}  // namespace html::testing
