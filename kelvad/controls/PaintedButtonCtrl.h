#pragma once
// A push button drawn entirely from a section of the current skin's skin.xml: a background
// and an optional icon per state, and its text. It first draws the part of its owner's master
// background that lies behind it, so that it looks transparent over the window's background
// picture. Until a skin has been applied with the enable flag set it behaves and draws as the
// theme's push button. The owner gets ordinary button events (wxEVT_BUTTON on a click, or Space
// or Enter released while it has the focus). Painted off-screen, never erased. A child window
// of its owner; GUI thread.

#include <cstdint>
#include <vector>

#include <wx/control.h>

#include "kelvad/controls/MasterBackground.h"
#include "kelvad/controls/PushTracking.h"
#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"

class TiXmlDocument;
class TiXmlElement;

// Button states; a toggle adds kCheckedStates while it is checked.
inline constexpr std::int32_t kPaintedNormal = 0;
inline constexpr std::int32_t kPaintedHover = 1;
inline constexpr std::int32_t kPaintedPressed = 2;
inline constexpr std::int32_t kPaintedDisabled = 3;
inline constexpr std::int32_t kCheckedStates = 4;

// Where an icon sits in the content area.
inline constexpr std::int32_t kIconLeft = 0;
inline constexpr std::int32_t kIconRight = 1;
inline constexpr std::int32_t kIconCentred = 2;

// The build feature that makes buttons read per-state icons ("icons") instead of one "icon".
inline constexpr std::uint32_t kFeatureStateIcons = 66;
// Whether the build has it (on without an application).
bool stateIconsEnabled();

class CPaintedButtonCtrl : public wxControl {
public:
    // One picture of a button and how it is laid out: scale margins in image pixels (the border
    // strips that are not stretched) and, for icons, the place in the content area.
    class CImageObject : public vanto::CObject {
    public:
        CImageObject(vanto::P<vanto::gui::IImage> image, const SSkinMargins& margins,
                     std::int32_t position);

        // The object of the named element below parent: the image of fileChild's "uri" below
        // the skin folder, the place from fileChild's "position" (else defaultPosition), the
        // margins from the element's "scalemargins". Null when the element or the file child is
        // missing or the image does not load.
        static vanto::P<CImageObject> Read(const TiXmlElement& parent, const char* element,
                                           const char* fileChild, std::int32_t defaultPosition);
        // An image of the skin folder with zero margins, centred; null when it does not load.
        static vanto::P<CImageObject> Load(const vanto::String& name);

        const vanto::P<vanto::gui::IImage>& GetImage() const { return m_image; }
        const SSkinMargins& GetMargins() const { return m_margins; }
        std::int32_t GetPosition() const { return m_position; }

    private:
        const vanto::P<vanto::gui::IImage> m_image;
        const SSkinMargins m_margins;
        const std::int32_t m_position;
    };
    using PImage = vanto::P<CImageObject>;

    // provider (not owned, may be null) hands out the master background of backgroundKind.
    CPaintedButtonCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind);
    CPaintedButtonCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
                       wxWindow* parent, wxWindowID id, const wxString& text,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~CPaintedButtonCtrl() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& text,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // The window text: while painted the text is stored for drawing only and the label that
    // GetLabel returns stays as it was.
    void SetLabel(const wxString& text) override;
    void SetWindowText(const wxString& text) { SetLabel(text); }

    virtual bool IsPainted() const { return m_painted; }
    virtual bool IsTextShown() const { return m_showText; }
    // Null when the index is beyond the states read.
    virtual vanto::P<vanto::gui::IImage> GetBackgroundImage(std::int32_t index) const;
    virtual vanto::P<vanto::gui::IImage> GetIconImage(std::int32_t index) const;
    // The font and text colour of a state (a plain button has one of each).
    virtual vanto::P<vanto::gui::IFont> GetFont(std::int32_t state) const;
    using wxControl::GetFont;
    virtual std::uint32_t GetTextColor(std::int32_t state) const;
    virtual void GetAlignment(double& horizontal, double& vertical) const;
    // The size the skin section asks for, scaled to the screen; 0 x 0 when it names none.
    virtual vanto::CSize GetDescribedSize() const;
    // The natural size of background margins, icon and text at the last paint.
    virtual vanto::CSize GetContentSize() const;
    // Paints the control now (off-screen at its client size, then shown); the content size is
    // up to date afterwards.
    virtual void PaintControl();
    // The stored text while painted, else the window text.
    virtual wxString GetText() const;
    // Whether the focused button is drawn in the hover state (the default).
    virtual void SetFocusAsHover(bool focusAsHover);
    // Reads the section of that name below the element (the root element of the document);
    // enable false leaves the control as it is but unpainted.
    virtual void ApplySkin(bool enable, const TiXmlElement* element, const char* section,
                           bool showText);
    virtual void ApplySkin(bool enable, const TiXmlDocument* document, const char* section,
                           bool showText);
    // Takes the look of another painted button; its icons too when copyIcons is set.
    virtual void CopySkinFrom(const CPaintedButtonCtrl* other, bool copyIcons);
    // The icons from skin image names (centred): the first for every state but the disabled
    // one, which takes the second unless it is empty.
    virtual void SetIcons(const vanto::String& image, const vanto::String& disabledImage);
    // Reads only the icons, from the child of that name below the element.
    virtual void ApplyIconSkin(const TiXmlElement* element, const char* icons, bool showText);
    virtual void ReadIcons(const TiXmlElement& section, const char* icons);
    virtual std::int32_t GetStateCount() const { return 4; }
    virtual std::int32_t GetState() const;
    // Draws background, icon and text of the current state into the rectangle; returns the
    // content size ((0, 0) without a background for the state).
    virtual vanto::CSize DrawContent(vanto::gui::IDraw& draw, const vanto::CRect& rect);
    // Draws the master background behind the control, whose screen rectangle is given.
    virtual void DrawMasterBackground(vanto::gui::IDraw& draw, const vanto::CRect& onScreen);
    virtual PImage GetBackgroundObject() const;
    virtual PImage GetIconObject() const;

    bool IsHover() const { return m_tracking.hot; }
    bool IsPressed() const { return m_tracking.pressed; }
    bool HasFocusFlag() const { return m_focused; }

protected:
    wxSize DoGetBestSize() const override;
    void DoEnable(bool enable) override;
    // A click: a plain button sends wxEVT_BUTTON.
    virtual void OnClick();
    // Draws the whole control as a paint does.
    void Render(vanto::gui::IDraw& draw, vanto::CSize client);
    vanto::CRect ScreenRect() const;
    void ReadBackgrounds(const TiXmlElement& section, const char* const names[4]);
    static PImage ObjectAt(const std::vector<PImage>& objects, std::int32_t index);

    std::vector<PImage> m_icons;
    std::int32_t m_defaultIconPosition = kIconLeft;
    IMasterBackgroundProvider* const m_provider;
    const std::int32_t m_backgroundKind;
    std::vector<PImage> m_backgrounds;
    std::uint32_t m_textColour = 0x00FF00;
    vanto::P<vanto::gui::IFont> m_font;
    bool m_focused = false;
    wxString m_text;
    bool m_disabled = false;
    bool m_showText = true;
    bool m_painted = false;
    double m_horizontalAlignment = 0.5;
    double m_verticalAlignment = 0.5;
    vanto::CSize m_describedSize;
    vanto::CSize m_contentSize;
    bool m_focusAsHover = true;

private:
    void Init();
    void OnPaint();
    void PaintNative();

    SPushTracking m_tracking;
};
