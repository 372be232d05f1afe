#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include "common/components/wx/BitmapControlPainting.h"
#include "common/components/wx/BitmapControlStateManager.h"
#include "common/components/wx/SelfDrawHook.h"
#include "common/skin/SkinnableControl.h"
#include "vanto/core/Exception.h"
#include "wxutil/DpiScale.h"

namespace common::components::wx {

// Style bit of the wx buttons that asks for the smallest size that fits (wxBU_EXACTFIT).
inline constexpr long kExactFitStyle = 0x0001;

// The interaction state of a bitmap control: pressed 3 before disabled 4 before hover 1
// before focused 2, else normal 0; each plus 5 while the control is checked.
constexpr std::int32_t bitmapControlState(bool pushed, bool enabled, bool hover, bool focused,
                                          bool checked) {
    const std::int32_t state = pushed ? 3 : !enabled ? 4 : hover ? 1 : focused ? 2 : 0;
    return checked ? state + 5 : state;
}

// An owner-drawn control over the native wx control T (wxButton, wxToggleButton,
// wxRadioButton): one look per interaction state, kept in its state manager, painted through
// a back buffer in place of the native look. Derived controls say how many states there are,
// which one is current and which falls back to which (IBitmapControlBase); trackedState gives
// the usual answer from the mouse, focus and enabled state. The window's label, font, colours
// and tooltip follow the current state. The skin traverser leaves these controls alone.
//
// The control owns its state manager, back buffer and scaled pictures. GUI thread only.
// Painting errors ("No state data available", "No state bitmap available", vanto::CError)
// never leave a paint: the native control then draws itself.
template <class T>
class TBitmapControlBase : public T, public IBitmapControlBase, public skin::ISkinnableControl {
public:
    // The back buffer's first size, in pixels at 96 DPI; it only grows.
    static constexpr int kBufferWidth = 300;
    static constexpr int kBufferHeight = 200;

    TBitmapControlBase() { init(); }
    // The native control's constructor arguments (parent, id, label, position, size, style,
    // validator, name).
    template <class... Args>
    explicit TBitmapControlBase(wxWindow* parent, Args&&... args)
        : T(parent, std::forward<Args>(args)...) {
        init();
    }
    ~TBitmapControlBase() override { m_drawHook.reset(); }

    bool isSelfSkinning() override { return true; }

    const vanto::P<CBitmapControlStateManager>& getStateManager() const { return m_states; }

    // --- State setters: each changes the state's data (making it when missing), then
    // onStateChanged and Refresh. Nothing happens for a state number outside the control's.

    virtual void setLabel(std::int32_t state, const wxString& text) {
        withState(state, [&](CBitmapControlState& data) { data.setText(text); });
        if (state == 0) {
            T::SetLabel(text);
        }
    }
    virtual bool setFont(std::int32_t state, const wxFont& font) {
        withState(state, [&](CBitmapControlState& data) { data.setFont(font); });
        return state == 0 ? T::SetFont(font) : true;
    }
    virtual bool setForegroundColour(std::int32_t state, const wxColour& colour) {
        withState(state, [&](CBitmapControlState& data) { data.setTextColour(colour); });
        return state == 0 ? T::SetForegroundColour(colour) : true;
    }
    virtual void setLabelMargins(std::int32_t state, const wxPoint& leftTop,
                                 const wxPoint& rightBottom) {
        withState(state,
                  [&](CBitmapControlState& data) { data.setTextMargins(leftTop, rightBottom); });
    }
    virtual void setToolTip(wxToolTip* toolTip) {
        setStateToolTip(0, toolTip != nullptr ? toolTip->GetTip() : wxString());
    }
    virtual void setToolTip(const wxString& text) { setStateToolTip(0, text); }
    virtual void setStateToolTip(std::int32_t state, const wxString& text) {
        withState(state, [&](CBitmapControlState& data) { data.setToolTip(text); });
        if (state == 0 && m_syncToolTip) {
            m_syncToolTip = false;
            T::SetToolTip(text);
            m_syncToolTip = true;
        }
    }
    virtual void setBackgroundImage(std::int32_t state, wxBitmap* picture, bool takeOwnership,
                                    const wxPoint& leftTop, const wxPoint& rightBottom) {
        const bool stored = withState(state, [&](CBitmapControlState& data) {
            data.setBackgroundImage(picture, takeOwnership, leftTop, rightBottom);
        });
        if (!stored && takeOwnership) {
            delete picture;
        }
        if (stored && state == 0 && m_fitToBackground && picture != nullptr) {
            T::SetInitialSize(wxSize(scaled(picture->GetWidth()), scaled(picture->GetHeight())));
        }
    }
    virtual void setIcon(std::int32_t state, const wxBitmap& bitmap, const wxPoint& offset,
                         std::int32_t alignment) {
        const bool usable = bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
        withState(state, [&](CBitmapControlState& data) {
            data.setIcon(usable ? new wxBitmap(bitmap) : nullptr, true, alignment);
            data.setIconPosition(offset);
            data.setIconAlignment(alignment);
        });
    }
    virtual void setIcon(std::int32_t state, wxBitmap* bitmap, bool takeOwnership,
                         const wxPoint& offset, std::int32_t alignment) {
        const bool stored = withState(state, [&](CBitmapControlState& data) {
            data.setIcon(bitmap, takeOwnership, alignment);
            data.setIconPosition(offset);
            data.setIconAlignment(alignment);
        });
        if (!stored && takeOwnership) {
            delete bitmap;
        }
    }
    virtual void setIconOffset(std::int32_t state, const wxPoint& offset) {
        withState(state, [&](CBitmapControlState& data) { data.setIconPosition(offset); });
    }
    virtual void setIconAlignment(std::int32_t state, std::int32_t alignment) {
        withState(state, [&](CBitmapControlState& data) { data.setIconAlignment(alignment); });
    }
    virtual bool setBackgroundColours(std::int32_t state, const wxColour& colour1,
                                      const wxColour& colour2, std::int32_t kind) {
        withState(state, [&](CBitmapControlState& data) {
            data.setBackgroundColours(colour1, colour2, kind);
        });
        return state == 0 ? T::SetBackgroundColour(colour1) : true;
    }
    virtual bool setBackgroundColour(std::int32_t state, const wxColour& colour) {
        return setBackgroundColours(state, colour, wxNullColour, 0);
    }
    virtual void releaseScaledBitmap(const wxBitmap* picture) { m_scaled.release(picture); }
    virtual void setBadge(std::int32_t state, wxBitmap* picture, bool takeOwnership,
                          const wxColour& textColour, const wxFont& font, const wxPoint& offset,
                          std::int32_t alignment) {
        const vanto::P<CBitmapControlState> data = m_states->getState(state, true);
        if (!data) {
            if (takeOwnership) {
                delete picture;
            }
            return;
        }
        releaseScaledBitmap(data->getBadgeImage().get());
        data->setBadge(picture, takeOwnership, textColour, font, offset, alignment);
        T::Refresh();
    }
    virtual std::int32_t getBadgeCount() { return m_badgeCount; }
    virtual void setBadgeCount(std::int32_t count) {
        m_badgeCount = count;
        for (std::int32_t i = 0; i < m_states->getListSize(); ++i) {
            if (const vanto::P<CBitmapControlState> data = m_states->getState(i, false)) {
                releaseScaledBitmap(data->getBadgeImage().get());
            }
        }
        T::Refresh();
    }
    virtual void onStateChanged(std::int32_t state) {
        if (m_cachedBestSize.x != 0 || m_cachedBestSize.y != 0) {
            T::InvalidateBestSize();
            m_cachedBestSize = wxSize(0, 0);
        }
        m_states->resetStateSize(state);
    }

    // The size the control needs in the state: the label in its font with margins, the
    // background picture and the icon, each counted whole.
    virtual wxSize getStateSize(std::int32_t state, int extraWidth, int minHeight) {
        wxFont font = T::GetFont();
        wxString label = wxControl::RemoveMnemonics(T::GetLabel());
        wxSize backgroundSize(0, 0);
        wxSize iconSize(0, 0);
        wxSize labelExtra(0, 0);
        const vanto::P<CBitmapControlState> own = m_states->getState(state, false);
        if (own && own->getSize().x > 0 && own->getSize().y > 0) {
            return wxSize(scaled(own->getSize().x), scaled(own->getSize().y));
        }
        const vanto::P<CBitmapControlState> data = m_states->getEffectiveState(state);
        if (data) {
            if (data->getFont().IsOk()) {
                font = data->getFont();
            }
            if (!data->getText().empty()) {
                label = wxControl::RemoveMnemonics(data->getText());
            }
            if (!label.empty()) {
                const bool clamp = !m_labelBesideIcon;
                labelExtra.x =
                    data->getTextMarginLeftTop(clamp).x + data->getTextMarginRightBottom(clamp).x;
                labelExtra.y =
                    data->getTextMarginLeftTop(clamp).y + data->getTextMarginRightBottom(clamp).y;
            }
            if (const wxBitmap* background = data->getBackgroundImage().get()) {
                backgroundSize = background->GetSize();
            }
            if (const wxBitmap* icon = data->getIcon().get()) {
                iconSize = icon->GetSize();
                const wxPoint offset = data->getIconPosition(true);
                if ((data->getIconAlignment() & kAlignCentreHorizontal) == 0) {
                    iconSize.x += offset.x;
                    if (m_labelBesideIcon) {
                        labelExtra.x += iconSize.x;
                    }
                }
                if ((data->getIconAlignment() & kAlignCentreVertical) == 0) {
                    iconSize.y += offset.y;
                    if (m_labelBesideIcon) {
                        labelExtra.y += iconSize.y;
                    }
                }
            }
        }
        labelExtra.x += extraWidth;
        wxClientDC dc(this);
        dc.SetFont(font);
        wxString measured = label;
        measured.Replace("*", "");
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetMultiLineTextExtent(measured, &tw, &th);
        tw += labelExtra.x > 0 ? labelExtra.x : 3 * dc.GetCharWidth();
        th = ((th + 8) * 11) / 10 + labelExtra.y;
        const bool exactToggle =
            std::is_base_of_v<wxToggleButton, T> && (T::GetWindowStyleFlag() & kExactFitStyle) != 0;
        const int width = exactToggle ? tw : std::max({tw, backgroundSize.x, iconSize.x});
        const int height = std::max({th, backgroundSize.y, iconSize.y, minHeight});
        if (own) {
            own->setSize(wxSize(width, height));
        }
        return wxSize(scaled(width), scaled(height));
    }

    // Brings the window's label, font, colours and tooltip in line with the current state and
    // paints it.
    virtual void paintCurrentState(wxDC& dc, int width, int height) {
        const std::int32_t state = getCurrentState();
        if (state < 0 || state >= m_states->getListSize()) {
            throw vanto::CError(vanto::String(u"No state data available"));
        }
        const vanto::P<CBitmapControlState> data = m_states->getEffectiveState(state);
        if (data) {
            applyToWindow(*data);
        }
        paintState(dc, width, height, data.get());
    }
    virtual void paintState(wxDC& dc, int width, int height, const CBitmapControlState* state) {
        SBitmapControlLook look;
        look.windowLabel = T::GetLabel();
        look.windowFont = T::GetFont();
        if (T::UseForegroundColour()) {
            look.explicitForeground = T::GetForegroundColour();
        }
        look.badgeCount = m_badgeCount;
        look.requireBackground = m_requireBackground;
        look.labelBesideIcon = m_labelBesideIcon;
        look.noDpiScaling = m_noDpiScaling;
        paintBitmapControlState(dc, width, height, state, look, m_scaled);
    }

    // The back buffer painted with the current state at the size, or null when the control
    // has no state yet or the state cannot be painted (the native look is used then).
    const wxBitmap* renderCurrentState(int width, int height) {
        if (m_states->getListSize() == 0 || width <= 0 || height <= 0) {
            return nullptr;
        }
        if (!m_backBuffer || width > m_bufferSize.x || height > m_bufferSize.y) {
            m_bufferSize =
                wxSize(std::max(width, m_bufferSize.x), std::max(height, m_bufferSize.y));
            m_backBuffer = std::make_unique<wxBitmap>(m_bufferSize.x, m_bufferSize.y, 24);
        }
        try {
            wxMemoryDC dc(*m_backBuffer);
            paintCurrentState(dc, width, height);
            dc.SelectObject(wxNullBitmap);
            return m_backBuffer.get();
        } catch (const vanto::CException&) {
            return nullptr;
        }
    }
    const wxSize& getBufferSize() const { return m_bufferSize; }
    const wxBitmap* getBackBuffer() const { return m_backBuffer.get(); }
    std::size_t getScaledBitmapCount() const { return m_scaled.size(); }

    // --- The wx operations, routed through state 0.
    void SetLabel(const wxString& text) override { setLabel(0, text); }
    bool SetFont(const wxFont& font) override { return setFont(0, font); }
    bool SetForegroundColour(const wxColour& colour) override {
        return setForegroundColour(0, colour);
    }
    bool SetBackgroundColour(const wxColour& colour) override {
        return setBackgroundColours(0, colour, wxNullColour, 0);
    }
    bool Enable(bool enable = true) override {
        const bool changed = T::Enable(enable);
        T::Refresh();
        return changed;
    }

protected:
    wxSize DoGetBestSize() const override {
        auto* self = const_cast<TBitmapControlBase*>(this);
        if (m_cachedBestSize.x == 0 || m_cachedBestSize.y == 0) {
            wxSize best(1, 1);
            for (std::int32_t i = 0; i < self->getStateCount(); ++i) {
                best.IncTo(self->getStateSize(i, 0, 0));
            }
            if ((T::GetWindowStyleFlag() & kExactFitStyle) == 0) {
                best.IncTo(wxButton::GetDefaultSize());
            }
            const wxSize minimum = T::GetMinSize();
            const wxSize maximum = T::GetMaxSize();
            best.x = std::max(best.x, minimum.x);
            best.y = std::max(best.y, minimum.y);
            if (maximum.x > 0) {
                best.x = std::min(best.x, maximum.x);
            }
            if (maximum.y > 0) {
                best.y = std::min(best.y, maximum.y);
            }
            self->m_cachedBestSize = best;
        }
        T::CacheBestSize(m_cachedBestSize);
        return m_cachedBestSize;
    }
    void DoSetToolTip(wxToolTip* toolTip) override {
        if (m_syncToolTip) {
            m_syncToolTip = false;
            setStateToolTip(0, toolTip != nullptr ? toolTip->GetTip() : wxString());
            m_syncToolTip = true;
        }
        T::DoSetToolTip(toolTip);
    }

    // The usual current state from the mouse, enabled and focus state: pressed 3, disabled 4,
    // hover 1, focused 2, normal 0; plus 5 while checked. The button counts as pressed while
    // the left button, pressed on it, is held over it; while it is held elsewhere the control
    // keeps the pointer (hover).
    std::int32_t trackedState(bool checked) const {
        return bitmapControlState(m_held && m_hover, T::IsEnabled(),
                                  m_hover || m_held || T::HasCapture(), T::HasFocus(), checked);
    }

    // Connects the drawing once the native widget exists (after a two-step Create).
    void connectDrawing() {
        if (!m_drawHook && T::GetHandle() != nullptr) {
            m_drawHook = std::make_unique<CSelfDrawHook>(
                *this, [this](int width, int height) { return renderCurrentState(width, height); });
        }
    }

    bool m_syncToolTip = true;
    std::int32_t m_badgeCount = 0;
    bool m_fitToBackground = true;
    bool m_requireBackground = true;
    bool m_labelBesideIcon = false;
    bool m_noDpiScaling = true;

private:
    void init() {
        m_states = vanto::newObject<CBitmapControlStateManager>(this);
        m_bufferSize = wxSize(wxutil::dpiScale(kBufferWidth), wxutil::dpiScale(kBufferHeight));
        m_backBuffer = std::make_unique<wxBitmap>(m_bufferSize.x, m_bufferSize.y, 24);
        connectDrawing();
        // A control made in two steps (from a resource) has its widget only after Create.
        T::Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
            if (event.GetWindow() == this) {
                connectDrawing();
            }
            event.Skip();
        });
        T::Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) { track(event, true, m_held); });
        T::Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) { track(event, false, m_held); });
        T::Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            // While the button is held the pointer may cross the border without crossing
            // events; its position decides.
            const bool inside = wxRect(T::GetClientSize()).Contains(event.GetPosition());
            track(event, m_held ? inside : m_hover || inside, m_held);
        });
        T::Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { track(event, true, true); });
        T::Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            track(event, wxRect(T::GetClientSize()).Contains(event.GetPosition()), false);
        });
        T::Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            m_held = false;
            T::Refresh();
        });
        T::Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            T::Refresh();
            event.Skip();
        });
        T::Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            T::Refresh();
            event.Skip();
        });
    }

    void track(wxMouseEvent& event, bool hover, bool held) {
        if (hover != m_hover || held != m_held) {
            m_hover = hover;
            m_held = held;
            T::Refresh();
        }
        event.Skip();
    }

    // Shows the state's label, font, colours and tooltip on the window, changing only what
    // differs (every change makes the toolkit lay out and draw again).
    void applyToWindow(const CBitmapControlState& data) {
        if (!data.getText().empty() && data.getText() != T::GetLabel()) {
            T::SetLabel(data.getText());
        }
        if (data.getFont().IsOk() && data.getFont() != T::GetFont()) {
            T::SetFont(data.getFont());
        }
        if (data.getTextColour().IsOk() && data.getTextColour() != T::GetForegroundColour()) {
            T::SetForegroundColour(data.getTextColour());
        }
        if (!data.getToolTip().empty() && data.getToolTip() != T::GetToolTipText()) {
            m_syncToolTip = false;
            T::SetToolTip(data.getToolTip());
            m_syncToolTip = true;
        }
        if (data.getBackgroundColour1().IsOk() &&
            data.getBackgroundColour1() != T::GetBackgroundColour()) {
            T::SetBackgroundColour(data.getBackgroundColour1());
        }
    }

    // Runs the change on the state's data (made when missing), then onStateChanged and
    // Refresh; false when the control has no such state.
    template <class Change>
    bool withState(std::int32_t state, const Change& change) {
        const vanto::P<CBitmapControlState> data = m_states->getState(state, true);
        if (!data) {
            return false;
        }
        change(*data);
        onStateChanged(state);
        T::Refresh();
        return true;
    }

    int scaled(int length) const { return scaledLength(length, m_noDpiScaling); }

    vanto::P<CBitmapControlStateManager> m_states;
    wxSize m_bufferSize;
    std::unique_ptr<wxBitmap> m_backBuffer;
    mutable wxSize m_cachedBestSize{0, 0};
    CScaledBitmapCache m_scaled;
    std::unique_ptr<CSelfDrawHook> m_drawHook;
    bool m_hover = false;
    bool m_held = false;
};

}  // namespace common::components::wx
