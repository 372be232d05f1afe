#pragma once
// The strip's "Folder splitting" toggle of a data project written over several discs: whether
// the plan may split folders over discs to use fewer of them. Its check state is the spanning
// manager's folder-splitting mode; a click hands the new mode to the manager (which stores it
// as the project's setting) and tells the strip's listener, so that the page re-plans. Once a
// part was made the mode is fixed: the toggle shows it and is disabled. Without a spanning
// manager it is unchecked and disabled. GUI thread.

#include <cstdint>

#include "kelvad/taskpages/OptionsToggleButton.h"

class IDiscSpanningManager;
class IOptionChangedListener;

class CDiscSpanningSortingToggleCtrl : public COptionsToggleButtonCtrl {
public:
    // The option id the strip's listener hears after a click.
    static constexpr std::int32_t kOptionFolderSplitting = -2;
    static constexpr const char* kIconName = "icon_disc_spanning_split_folder";

    // The application's spanning manager (project type 32).
    CDiscSpanningSortingToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                   std::int32_t backgroundKind);
    // The manager given (none: the toggle has none; it must outlive the toggle), and the
    // listener told of a click (none: nobody).
    CDiscSpanningSortingToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                   std::int32_t backgroundKind, IDiscSpanningManager* manager,
                                   IOptionChangedListener* listener);

    // The base, then the check state and enabling from the manager; false without a manager
    // (the window is still made, unchecked and disabled).
    bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id, std::int32_t discType,
                const TiXmlDocument* skin, const COptionsToggleButtonCtrl* first) override;
    // The new mode to the manager unless a part was made; then the listener.
    void OnClicked() override;

    IDiscSpanningManager* GetManager() const { return m_manager; }

private:
    IDiscSpanningManager* m_manager = nullptr;
    IOptionChangedListener* m_listener = nullptr;
};
