#pragma once
// The small HTML control: a flow control that shows a document of the HTML subset of
// HTMLDocument.h. The owner sizes it (SetPosition), calls Layout(-1) after every resize and
// feeds it HTML with SetHTML, which lays out and repaints by itself. Links go to the link
// handler; without one, web addresses (http and https) open in the desktop's browser and any
// other link is ignored. GUI thread only; raises nothing.

#include <cstdint>
#include <string>

#include "kelvad/minihtml/FlowControl.h"
#include "kelvad/minihtml/HTMLDocument.h"
#include "kelvad/minihtml/WxTextMeasurer.h"

namespace tw::minihtml {

class CHTMLControl : public CFlowControl, private ILinkSink {
public:
    class ILinkHandler {
    public:
        virtual ~ILinkHandler() = default;
        // A link was clicked; target is null when the link has none. The handler may replace
        // the control's document.
        virtual void OnLink(CHTMLControl& control, const std::string& href,
                            const std::string* target) = 0;
    };

    CHTMLControl(wxWindow* parent, std::int32_t borderStyle);
    ~CHTMLControl() override;

    // Replaces the document by the UTF-8 HTML text; false when it is not well-formed XML
    // (GetErrorText tells why) or has no html root with a body (empty error text).
    bool SetHTML(const std::string& text);
    std::string GetErrorText() const { return m_document.GetErrorText(); }
    // Not owned; null brings back the opening of web addresses.
    void SetLinkHandler(ILinkHandler* handler) { m_handler = handler; }
    // Where pictures of img elements come from; none leaves image boxes empty.
    void SetImageSource(ImageSource source) { m_document.SetImageSource(std::move(source)); }
    // The program that opens web addresses without a link handler.
    void SetDesktopOpener(std::string opener) { m_opener = std::move(opener); }

    void Layout(std::int32_t width) override;

    const CHTMLDocument& GetDocument() const { return m_document; }

private:
    void OpenLink(const std::string& href, const std::string* target) override;

    CHTMLDocument m_document;
    CWxTextMeasurer m_measurer;
    ILinkHandler* m_handler = nullptr;
    std::string m_opener = "xdg-open";
};

}  // namespace tw::minihtml
