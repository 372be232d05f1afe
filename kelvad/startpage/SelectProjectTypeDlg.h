#pragma once

#include <array>
#include <memory>

#include <wx/cursor.h>

#include "kelvad/controls/MasterBackground.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/startpage/OptionButtons.h"
#include "vanto/core/Ptr.h"

class CKelvadApp;
class CMainMenus;
class CMenuBarStatic;
class CMenuDescriptor;
class CPaintedButtonCtrl;
class CPaintedTextCtrl;

// The start page, the first page of every flow: the animated start menu in the task column on
// the left, the row of option buttons in the top-right corner and the skinned background, which
// the page also hands out as the master background of the menus and painted controls over it
// (for every kind the main window forwards). It covers the main window's whole client area,
// title bar included.
//
// The application owns the page (made once through the page registry) and makes it the main
// window's master-background provider; the main window makes its window the first time it shows
// it. The page owns its menu descriptor; its controls belong to its window. GUI thread only.
class CSelectProjectTypeDlg : public CMainPage, public virtual IMasterBackgroundProvider {
public:
    // The placeholder of the animated start menu.
    static constexpr int kIdMenuBar = 1060;
    static constexpr int kIdOptionPanel = 1488;

    explicit CSelectProjectTypeDlg(CKelvadApp& app);
    ~CSelectProjectTypeDlg() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool WantsFullArea() const override { return true; }
    void OnBackgroundComposed() override;
    wxWindow* GetMenuHostWindow() override;
    void LoadSkinImages() override;

    // The composed background with its window, null before the first paint.
    vanto::P<IMasterBackground> getMasterBackground(std::int32_t kind) override;

    // Whether the start menu shows a submenu now.
    bool HasOpenSubmenu() const;

    CMenuDescriptor& GetTaskMenu() const { return *m_taskMenu; }
    CPaintedButtonCtrl* GetOptionButton(EOptionButton button) const;
    CPaintedTextCtrl* GetOptionPanel() const { return m_optionPanel; }
    CMenuBarStatic* GetMenuBar() const { return m_menuBar; }
    int GetVisibleOptionButtons() const { return m_visibleButtons; }

protected:
    void OnInitDialog() override;

private:
    void BuildStartMenu();
    void ApplyOptionSkin();
    void SwitchOffOptionButtons();
    void CreateTooltips();
    void LayOutOptionButtons();
    void OnMouseMove(wxMouseEvent& event);

    CKelvadApp& m_app;
    CMenuBarStatic* m_menuBar = nullptr;
    vanto::P<CMenuDescriptor> m_taskMenu;
    // The menu content the page made when no main window had installed one.
    std::unique_ptr<CMainMenus> m_ownMenus;
    vanto::P<IMasterBackground> m_masterBackground;
    bool m_tooltipsMade = false;
    CPaintedTextCtrl* m_optionPanel = nullptr;
    std::array<CPaintedButtonCtrl*, kOptionButtonCount> m_optionButtons{};
    int m_visibleButtons = kOptionButtonCount;
    bool m_tracedPaint = false;
};
