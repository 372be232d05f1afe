#pragma once

#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "kelvad/controls/MasterBackground.h"
#include "kelvad/startpage/BurgerMenuAnimation.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

// What the burger menu holds: the view of the main window's burger-menu description.
class IBurgerMenuContent {
public:
    virtual ~IBurgerMenuContent() = default;
    // Makes the menu view as a child of the frame; null when the description gives none.
    virtual wxWindow* CreateView(wxWindow* frame) = 0;
    // The view's height at a width.
    virtual int GetPreferredHeight(int width) = 0;
    // Places the view in the frame; MoveView keeps its size.
    virtual void SetViewBounds(const wxRect& bounds) = 0;
    virtual void MoveView(int x, int y) = 0;
    // The picture the view draws as its panel (null when the skin has none), and the backdrop
    // behind it.
    virtual void SetPanelImage(const vanto::P<vanto::gui::IImage>& image) = 0;
    virtual void SetBackdrop(const vanto::P<IMasterBackground>& backdrop) = 0;
    // Called when the menu is closed: submenus shut, hover cleared.
    virtual void ResetView() = 0;
};

// The slide-in menu of the main window's burger button. It covers the main window's client
// area with a picture of it under the skin's backdrop "burgermenu_background", slides the panel
// with the menu in from the left, and closes on Escape, Backspace, Enter, a click beside the
// panel or when the program loses the focus, sliding the panel out again; each close posts the
// command 1275 to the main window, which releases the menu.
//
// Reference counted: the main window holds it (makeBurgerMenu). It owns its frame, a borderless
// top-level window over the main window, which it destroys with itself. GUI thread only; Open
// and Close run the animation to its end, handling events meanwhile.
class CBurgerMenu : public vanto::CObject {
public:
    // The command the menu posts to its main window after closing.
    static constexpr int kCloseMenusCommand = 1275;

    CBurgerMenu(wxWindow* mainWindow, std::unique_ptr<IBurgerMenuContent> content);
    ~CBurgerMenu() override;

    // Nothing when the menu is open already or there is no view.
    void Open();
    // Nothing when the menu is closed; with postCloseCommand, command 1275 goes to the main
    // window afterwards.
    void Close(bool postCloseCommand);

    bool IsOpen() const;
    bool IsAnimating() const { return m_timer.IsRunning(); }
    wxFrame* GetFrame() const { return m_frame; }
    wxWindow* GetView() const { return m_view; }
    IBurgerMenuContent* GetContent() const { return m_content.get(); }
    // The window under the panel that shows the main window's picture.
    wxWindow* GetCanvas() const { return m_canvas; }
    const CBurgerMenuAnimation& GetAnimation() const { return m_animation; }

private:
    void CaptureMainWindow(const wxRect& client);
    void RunAnimation();
    void OnTick();
    void PlaceView();
    void PaintFrame();
    void OnPaint(wxPaintEvent& event);
    void OnFrameClose(wxCloseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFrameClick(wxMouseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void CloseFromTrigger();
    void Later(std::function<void()> action);

    wxWeakRef<wxWindow> m_mainWindow;
    std::unique_ptr<IBurgerMenuContent> m_content;
    wxFrame* m_frame = nullptr;
    wxWindow* m_canvas = nullptr;
    wxWindow* m_view = nullptr;
    wxBitmap m_backdropPicture;
    wxBitmap m_snapshot;
    wxBitmap m_composite;
    vanto::P<IMasterBackground> m_backdrop;
    CBurgerMenuAnimation m_animation;
    wxTimer m_timer;
    bool m_listening = false;
    bool m_closing = false;
    const std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A new burger menu over the main window (the caller takes the one reference).
vanto::P<CBurgerMenu> makeBurgerMenu(wxWindow* mainWindow,
                                     std::unique_ptr<IBurgerMenuContent> content);
