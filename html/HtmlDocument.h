#pragma once

#include "html/HtmlElement.h"
#include "vanto/gui/Image.h"

namespace html {

// The page a browser shows, asked at every call; bound to one document: after a navigation
// the browser window gives the new page's document. Failures give the empty result (the empty
// text, an empty reference, the undefined value, an empty list); setters ignore them. GUI
// thread only.
class IHtmlDocument : public virtual vanto::IBase {
public:
    virtual vanto::String getTitle() const = 0;
    // A picture of the whole page (the body's scroll size), at most 16,384 pixels a side: a
    // larger page is cut at its right and bottom. Empty when the page has no body or cannot
    // be drawn.
    virtual vanto::P<vanto::gui::IImage> renderToImage() = 0;
    virtual void setURL(const vanto::IURI& uri) = 0;
    virtual vanto::P<vanto::IURI> getURL() const = 0;
    virtual void setDomain(const vanto::IURI& uri) = 0;
    virtual vanto::P<vanto::IURI> getDomain() const = 0;
    virtual vanto::P<IHtmlElement> createElement(const vanto::String& tagName) = 0;
    // The page's global object.
    virtual js::Handler getScript() const = 0;
    virtual js::Handler getScriptProperty(const vanto::String& name) const = 0;
    // Nothing for an empty value.
    virtual void setScriptProperty(const vanto::String& name, const vanto::P<js::Value>& value) = 0;
    virtual vanto::P<IHtmlHeadElement> getHead() const = 0;
    virtual vanto::P<IHtmlBodyElement> getBody() const = 0;
    virtual void setLanguage(const vanto::String& language) = 0;
    virtual vanto::String getLanguage() const = 0;
    virtual vanto::P<IHtmlElement> getActiveElement() const = 0;
    virtual TElementList getAllElements() const = 0;
    virtual vanto::P<IHtmlElement> querySelector(const vanto::String& selector) const = 0;
    virtual TElementList querySelectorAll(const vanto::String& selector) const = 0;
    virtual vanto::P<IHtmlElement> getElementById(const vanto::String& id) const = 0;
    virtual TElementList getElementsByTagName(const vanto::String& tagName) const = 0;
    virtual vanto::P<IHtmlElement> getElementByTagName(const vanto::String& tagName) const = 0;
};

}  // namespace html
