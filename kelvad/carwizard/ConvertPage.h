#pragma once
// The car-wizard step that waits until the converter has converted (or given up on) every
// audio file of the target volume, shows the file being worked on and the overall progress,
// and then moves the wizard on by itself: forward when no failed file is left (the user is
// asked to drop failed ones), back otherwise. While it is current the main window offers only
// a disabled Back and no menu. Leaving forward also checks the tree against the medium's
// capacity. The converter's reports come on its worker threads and reach the page as message
// 1274; the page never calls the converter while it holds its own lock (the converter holds
// its lock while it reports). GUI thread otherwise.

#include <cstdint>
#include <deque>
#include <mutex>

#include <wx/string.h>

#include "cwz/WizardPage.h"
#include "cwz/data/AudioConverter.h"
#include "cwz/data/VolumeTree.h"
#include "kelvad/audiopages/ConvertStatusPage.h"
#include "kelvad/carwizard/HostedPage.h"

class CCarwizardConvertPage : public TCarwizardHostedPage<CConvertStatusPage>,
                              public cwz::CWizardPage,
                              public cwz::data::IAudioConverterListener {
public:
    static constexpr std::uint32_t kMsgFileState = 1274;

    // converter: the process-wide one when none is given.
    explicit CCarwizardConvertPage(CKelvadApp& app,
                                   vanto::P<cwz::data::CAudioConverter> converter = {});
    ~CCarwizardConvertPage() override;

    // -- The main window's page
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void StartConvertAnimation();

    // -- cwz::CWizardPage
    bool canLeave(cwz::data::CWizardData& data, bool backward, bool quiet) override;
    bool blocksBack(bool) override { return false; }
    void commit(cwz::data::CWizardData&, bool, bool) override {}
    void load(cwz::data::CWizardData& data) override;
    void refresh() override {}
    void reset() override {}
    void onBeforeShow() override;
    void onShown() override;
    void onHide() override;
    bool canCancel() override;
    wxString getPageId() const override { return wxT("cwz_convert"); }

    // -- cwz::data::IAudioConverterListener (worker threads)
    void onFileStateChanged(const vanto::String& fileName, std::int32_t state,
                            std::int32_t remaining, cwz::data::CVolumeAudioFile* file) override;

    // Every audio file converted or failed and nothing queued.
    bool isConversionFinished();
    std::uint64_t getCapacityLimit() const { return m_capacityLimit; }

protected:
    bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) override;

private:
    struct SFileState {
        wxString fileName;
        std::int32_t state = 0;
        std::int32_t remaining = 0;
    };

    void onFileStateMessage();
    // Asks to drop the failed files until none is left; false when the user keeps them or
    // nothing is left (quiet: no questions, false when any file failed).
    bool cleanUpFailedFiles(bool quiet);
    void restrictMainWindow(bool menuEnabled, bool backEnabled);
    void reportProgress(std::int32_t percent);
    void setWorkingDescription(const wxString& fileName);

    vanto::P<cwz::data::CAudioConverter> m_converter;
    vanto::P<cwz::data::CVolumeDirectory> m_volumeRoot;
    std::uint64_t m_capacityLimit = 0;
    // Guards m_active and the queue of reports.
    std::mutex m_lock;
    bool m_active = false;
    std::deque<SFileState> m_reports;
};
