#pragma once

#include "html/HtmlDocument.h"
#include "html/win32/PageHandle.h"

namespace html::win32 {

// The document of a page over its page handle; bound to that document.
class CHtmlDocument : public vanto::CObject, public IHtmlDocument {
public:
    explicit CHtmlDocument(CPageHandle document) : m_document(std::move(document)) {}

    // The page's current document; empty when the channel has no page.
    static vanto::P<IHtmlDocument> current(const vanto::P<IPageChannel>& channel);

    vanto::String getTitle() const override;
    vanto::P<vanto::gui::IImage> renderToImage() override;
    // Loads the address in the page.
    void setURL(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getURL() const override;
    void setDomain(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getDomain() const override;
    vanto::P<IHtmlElement> createElement(const vanto::String& tagName) override;
    js::Handler getScript() const override;
    js::Handler getScriptProperty(const vanto::String& name) const override;
    void setScriptProperty(const vanto::String& name, const vanto::P<js::Value>& value) override;
    vanto::P<IHtmlHeadElement> getHead() const override;
    vanto::P<IHtmlBodyElement> getBody() const override;
    void setLanguage(const vanto::String& language) override;
    vanto::String getLanguage() const override;
    vanto::P<IHtmlElement> getActiveElement() const override;
    TElementList getAllElements() const override;
    vanto::P<IHtmlElement> querySelector(const vanto::String& selector) const override;
    TElementList querySelectorAll(const vanto::String& selector) const override;
    vanto::P<IHtmlElement> getElementById(const vanto::String& id) const override;
    TElementList getElementsByTagName(const vanto::String& tagName) const override;
    vanto::P<IHtmlElement> getElementByTagName(const vanto::String& tagName) const override;

private:
    vanto::P<IHtmlElement> element(const std::optional<SPageValue>& value) const;

    CPageHandle m_document;
};

}  // namespace html::win32
