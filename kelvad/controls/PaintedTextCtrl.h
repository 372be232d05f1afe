#pragma once
// A panel that shows one image of the skin, nine-patch scaled to its size, over the part of its
// owner's master background that lies behind it (the panel behind the start page's option
// buttons). The owner places its own content inside the panel with the content padding.
// Painted off-screen, never erased. A child window of its owner; GUI thread.

#include <cstdint>

#include <wx/window.h>

#include "kelvad/controls/MasterBackground.h"
#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"

class TiXmlDocument;
class TiXmlElement;

class CPaintedTextCtrl : public wxWindow {
public:
    CPaintedTextCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind);
    CPaintedTextCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
                     wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    virtual SSkinMargins GetContentPadding() const { return m_padding; }
    // Reads the section of that name below the element (the root element of the document):
    // "file" "uri" (the image stays when "file" is missing), "scalemargins", "contentpadding".
    virtual void ApplySkin(const TiXmlElement* element, const char* section);
    virtual void ApplySkin(const TiXmlDocument* document, const char* section);
    virtual void DrawMasterBackground(vanto::gui::IDraw& draw, const vanto::CRect& onScreen);

    const vanto::P<vanto::gui::IImage>& GetImage() const { return m_image; }
    const SSkinMargins& GetScaleMargins() const { return m_margins; }
    // Draws the panel as a paint does.
    void Render(vanto::gui::IDraw& draw, vanto::CSize client);

private:
    void OnPaint();

    vanto::P<vanto::gui::IImage> m_image;
    SSkinMargins m_margins;
    SSkinMargins m_padding;
    IMasterBackgroundProvider* const m_provider;
    const std::int32_t m_backgroundKind;
};
