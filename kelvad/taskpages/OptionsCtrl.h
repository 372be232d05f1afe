#pragma once
// The write-options strip of the insert-and-options page: a row of big image toggles, one per
// write option of the job the medium allows (simulate, verify, finalize, disc at once, cache,
// format) and the job settings after it (shut down or play a sound after burning), with
// etched separators between the groups and a tooltip per button. A click changes the
// application's engine write options at once (never the settings) and is passed on to the
// owner's listener. Every Refresh builds the strip anew from the options, the filter of the
// application's provider and the medium in the current drive. GUI thread.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/panel.h>

#include "kelvad/taskpages/OptionChangedListener.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class CKelvadApp;
class COptionsToggleButtonCtrl;
class CDiscWriterOptionsToggleButtonCtrl;
class TiXmlDocument;
class wxStaticLine;

class COptionsCtrl : public wxPanel,
                     public vorx::CInterface_Impl<vorx::IOptionsFilterProviderListener,
                                                  vorx::kIdOptionsFilterProviderListener>,
                     public IOptionChangedListener {
public:
    // The page's placeholder the strip stands in.
    static constexpr wxWindowID kPlaceholderId = 1482;
    // Engine-option buttons take 1200 + their position (up to 1214); the others from 1215.
    static constexpr wxWindowID kFirstButtonId = 1200;
    static constexpr wxWindowID kLastEngineButtonId = 1214;
    static constexpr wxWindowID kFirstExtraButtonId = 1215;
    static constexpr wxWindowID kLastButtonId = 1220;
    // Layout in pixels at 96 DPI.
    static constexpr int kMargin = 2;
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonStep = 68;
    static constexpr int kSeparatorWidth = 2;
    static constexpr int kSeparatorStep = 4;
    // Project types without a cache button (a disc copy and an image to burn).
    static constexpr std::int32_t kProjectCopyDisc = 3;
    static constexpr std::int32_t kProjectBurnImage = 4;
    // The project type of data written over several discs (the folder-splitting toggle).
    static constexpr std::int32_t kProjectDiscSpanning = 32;
    // Features of the after-burning buttons.
    static constexpr std::uint32_t kFeatureSoundAfterBurn = 28;
    static constexpr std::uint32_t kFeatureShutDownAfterBurn = 29;

    explicit COptionsCtrl(CKelvadApp& app);
    COptionsCtrl(CKelvadApp& app, wxWindow* parent, wxWindowID id = kPlaceholderId,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~COptionsCtrl() override;
    bool Create(wxWindow* parent, wxWindowID id = kPlaceholderId,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Builds the strip from nothing; true.
    virtual bool Rebuild();
    virtual void EnsureToolTip();
    // Gives the button its tooltip (the description).
    virtual void AddToolTip(COptionsToggleButtonCtrl& button);

    // Once the page has placed the strip: no text, empty.
    void PrepareWindow();
    // Reset, then Rebuild: after the options dialog and after each evaluation of the medium.
    void Refresh();
    // Tooltips off, every button and separator destroyed, options, provider and filter let go.
    void Reset();
    // A button's click (ids 1200-1220): the button found is told OnClicked.
    void OnButtonCommand(wxWindowID id);
    // The owner's listener (not owned; null forgets it).
    void SetOptionChangedListener(IOptionChangedListener* listener) { m_listener = listener; }

    // Passed on to the owner's listener.
    void OnOptionChanged(std::int32_t optionId) override;

    // vorx::IOptionsFilterProviderListener
    bool QueryInterface(std::int32_t id, void** out) override;
    void OnAttach(vorx::IInterface* subject) override {}
    void OnDetach(vorx::IInterface* subject) override {}
    // The held filter let go, the provider's current one taken.
    void OnFilterChanged(vorx::IOptionsFilterProvider* provider) override;

    // What the strip shows, in order.
    const std::vector<CDiscWriterOptionsToggleButtonCtrl*>& GetEngineButtons() const {
        return m_buttons;
    }
    const std::map<wxWindowID, COptionsToggleButtonCtrl*>& GetExtraButtons() const {
        return m_extraButtons;
    }
    const std::vector<wxStaticLine*>& GetSeparators() const { return m_separators; }
    // The button of that window id, null when none.
    COptionsToggleButtonCtrl* FindButton(wxWindowID id) const;
    std::int32_t GetDiscType() const { return m_discType; }
    bool AreToolTipsActive() const { return m_toolTipsActive; }

protected:
    // The plain engine toggle of an option (1, 2, 4, 17) with its icon and texts.
    std::unique_ptr<CDiscWriterOptionsToggleButtonCtrl> CreateOptionButton(
        std::int32_t optionId, std::int32_t checkedValue, std::int32_t uncheckedValue);
    // Places and creates an engine toggle; a button that cannot be made takes no room.
    bool AddOptionButton(std::unique_ptr<CDiscWriterOptionsToggleButtonCtrl> button);
    // Places and creates one of the other buttons under the next extra id.
    bool AddExtraButton(std::unique_ptr<COptionsToggleButtonCtrl> button);
    void AddSeparator();
    // The folder-splitting toggle of a data project written over several discs, after a
    // separator; nothing for other projects or without the project's spanning manager.
    void AddDiscSpanningButton();
    void AddAfterBurningButtons();

private:
    void BindEvents();
    // The next button's rectangle.
    wxRect NextButtonRect() const;
    void DestroyButton(COptionsToggleButtonCtrl* button);

    CKelvadApp& m_app;
    std::vector<CDiscWriterOptionsToggleButtonCtrl*> m_buttons;
    std::map<wxWindowID, COptionsToggleButtonCtrl*> m_extraButtons;
    std::vector<wxStaticLine*> m_separators;
    IOptionChangedListener* m_listener = nullptr;
    int m_x = 0;
    wxWindowID m_nextExtraId = kFirstExtraButtonId;
    std::int32_t m_discType = -1;
    vorx::Ref<vorx::IOptions> m_options;
    vorx::Ref<vorx::IOptionsFilterProvider> m_provider;
    vorx::Ref<vorx::IOptionsFilter> m_filter;
    std::unique_ptr<TiXmlDocument> m_skin;
    bool m_toolTipsActive = false;
};
