#pragma once
// The insert-and-options pages of the flows a project manager runs itself (a hosted module's
// or the mobile-device backup's manager): they tell the application's current module manager
// which page is current and take their default next and previous pages from it. The
// disc-spanning variant takes the free space a disc must offer, the data size, the spanning
// verdict and the folder-splitting choice from the manager's write-status info provider
// instead of the application's disc-spanning manager. Without a module manager the pages
// behave like their base. Made by their manager and kept as long as its flow; GUI thread.

#include <array>
#include <cstdint>
#include <functional>

#include <wx/string.h>
#include <wx/timer.h>

#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace kelvat {
class IWriteStatusInfoProvider;
}

class CManagedInsertAndOptionsPage : public CInsertAndOptionsPage {
public:
    CManagedInsertAndOptionsPage(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags,
                                 bool imageOffered);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;
};

class CManagedInsertAndOptionsForDiscSpanning : public CInsertAndOptionsPage {
public:
    // The title the page shows while it is current (empty: the page's own).
    using TitleSource = std::function<wxString()>;

    // The base page gets (mode, mediaInfoFlags) and offers no image file; the provider is the
    // manager's and outlives the page.
    CManagedInsertAndOptionsForDiscSpanning(CKelvadApp& app, std::int32_t mode,
                                            std::int32_t mediaInfoFlags,
                                            kelvat::IWriteStatusInfoProvider& provider);
    ~CManagedInsertAndOptionsForDiscSpanning() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;

    // The write-options dialog; a changed folder-splitting choice prepares the data again
    // while the choice may still change.
    void OnAdvancedOptions() override;
    // The sentence of the provider's spanning verdict on the inserted disc ("\r\n\r\n" first),
    // empty when the verdict has none.
    virtual vanto::String GetSpanningText();
    void ShowInsertText();
    void RefreshSpanningTitle();

    // -- Evaluation operations --
    void OnStateChanged(bool full) override;
    void GetOkText(vanto::String& text) override;
    void BuildInsertText() override;

    void SetTitleSource(TitleSource source) { m_titleSource = std::move(source); }
    // The id of the running refresh timer, 0 when none runs; each start gives a new id.
    int GetRefreshTimerId() const { return m_refreshTimerId; }
    // The category flags BuildInsertText found for the watched recorder.
    const std::array<std::uint8_t, 4>& GetCategoryFlags() const { return m_categoryFlags; }

    static constexpr int kRefreshIntervalMs = 1000;
    // The warning kind of a disc that already holds backup data.
    static constexpr std::int32_t kWarningBackupData = 3;

private:
    kelvat::IWriteStatusInfoProvider& m_provider;
    TitleSource m_titleSource;
    wxTimer m_refreshTimer;
    int m_refreshTimerId = 0;
    int m_timerStarts = 0;
};
