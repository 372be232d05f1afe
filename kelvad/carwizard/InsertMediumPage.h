#pragma once
// The car-wizard step where the user picks the target for the player's music: an optical drive
// with a disc, or a USB stick or memory card (the system layer's removable volumes, kind 8).
// Only the kinds the chosen player supports are listed; the disc is watched through the
// insert-disc bridge, a stick through the car wizard's USB analyzer. The page shows the
// player's profile, the medium's information, a status text and an animation, refuses a
// target that does not fit the player, asks before a stick's data would be lost and stores the
// choice in the wizard data and in the project type's "WriteOptions" settings. A stick is
// known by its mount point and its identity (serial and label), so another stick mounted at
// the same place is not taken for the stored one. GUI thread; the analyzer's and the device
// monitor's events arrive as wx events, the bridge's monitor thread as message 1231.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include <wx/string.h>

#include "cwz/MediumPage.h"
#include "cwz/data/UsbAnalyzer.h"
#include "cwz/data/WizardData.h"
#include "kelvad/carwizard/InsertDiscBridge.h"
#include "vanto/core/Ptr.h"
#include "vorx/Drive.h"

class CAnimationFramesWx;
class CAnimationWxPanel;
class CKelvadApp;
class CWindowMessageEvent;

class CCarwizardInsertMediumPage : public cwz::CMediumBasePage,
                                   public virtual ICarwizardInsertDiscBridgeListener {
public:
    // One entry of the drive list.
    struct SDriveEntry {
        // 1 CD or 2 DVD for an optical drive, 8 for every USB or SD volume.
        std::uint8_t kind = 0;
        vorx::Ref<vorx::IDrive> drive;
        wxString text;
        std::uint8_t host = 0;
        std::uint8_t target = 0;
        // With a trailing separator.
        wxString driveLetter;
        std::int64_t capacity = 0;
        bool playlists = false;
        // Serial and label of a volume; empty for optical drives.
        wxString identity;
    };

    // Receives message 1231 of the bridge's monitor thread for the page.
    class CBridge : public wxEvtHandler {
    public:
        explicit CBridge(CCarwizardInsertMediumPage& page);
        ~CBridge() override;

    private:
        void onMessage(CWindowMessageEvent& event);
        CCarwizardInsertMediumPage& m_page;
    };

    // bridge: the evaluation to watch optical drives with (the program's over the application
    // when none is given).
    CCarwizardInsertMediumPage(wxWindow* parent, CKelvadApp& app,
                               std::unique_ptr<CCarwizardInsertDiscBridge> bridge = {});
    ~CCarwizardInsertMediumPage() override;

    // -- cwz::CWizardPage
    bool canLeave(cwz::data::CWizardData& data, bool backward, bool quiet) override;
    bool blocksBack(bool) override { return false; }
    void commit(cwz::data::CWizardData& data, bool forward, bool flag) override;
    void load(cwz::data::CWizardData& data) override;
    void refresh() override {}
    void reset() override;
    void onBeforeShow() override;
    void onShown() override;
    void onHide() override;
    bool canCancel() override { return true; }

    // -- The bridge's events
    void onDriveStateChanged(bool flag) override;
    void setStatusText(const wxString& text) override;
    void refreshSelection() override { updateSelection(); }
    void updateSelection() override;
    void showStateAnimation() override;
    void stopAnimation() override;

    // -- The disc-type filter while the page is current
    bool supportsOpticalCategory(std::int32_t category) const;
    bool supportsDiscType(std::int32_t discType) const;

    // -- What the page shows and holds (tests and the host)
    std::uint8_t getSupportedKinds() const { return m_supportedKinds; }
    std::uint8_t getPlaylistKinds() const { return m_playlistKinds; }
    std::uint8_t getSelectedKind() const { return m_selectedKind; }
    std::int16_t getUsbState() const { return m_usbState; }
    const SDriveEntry* getSelectedEntry() const;
    std::size_t getEntryCount() const { return m_entries.size(); }
    const SDriveEntry& getEntry(std::size_t index) const { return *m_entries[index]; }
    void selectEntry(int index);
    wxString getStatusText() const;
    std::array<wxString, 5> getInfoLines() const;
    wxString getProfileText(int row) const;
    wxString getShownImageName() const { return m_imageName; }
    wxString getAnimationName() const;
    CCarwizardInsertDiscBridge& getInsertDiscBridge() { return *m_insertDisc; }

protected:
    void OnDevicesChanged(wxCommandEvent& event) override;
    void OnUsbAnalyzed(cwz::data::CUsbAnalyzeEvent& event) override;

private:
    void OnDriveSelected(wxCommandEvent& event);
    void OnOpenTray(wxCommandEvent& event);
    void fillDriveList();
    void clearDriveList();
    void selectDriveByLetter(const wxString& letter);
    void updateStatusText();
    void updateMediumInfo();
    void showInfoLines(const std::array<wxString, 4>& lines);
    void showImage(const wxString& name);
    void showPlayerInfo(const cwz::data::IPlayerDatabaseEntry& player);
    bool ask(const wxString& text, bool warning);
    void fail(const char16_t* key, const char16_t* english);
    // The first medium of the player that the selected kind stands for (a flash target is
    // either flash kind), or none.
    vanto::P<cwz::data::IMediumDrive> matchingMedium(const cwz::data::CWizardData& data) const;
    void storeCapacity(const vanto::P<cwz::data::IMediumDrive>& medium);
    void writeSettings(std::int32_t kind, std::int32_t host, std::int32_t target,
                       const wxString& letter);
    void playFrames(const vanto::P<CAnimationFramesWx>& frames);

    CKelvadApp& m_app;
    wxString m_pendingDriveLetter;
    std::uint8_t m_playlistKinds = 0;
    std::uint8_t m_supportedKinds = 0;
    std::uint8_t m_selectedKind = 0;
    CAnimationWxPanel* m_animation = nullptr;
    std::unique_ptr<CBridge> m_messageBridge;
    struct SFrames;
    std::unique_ptr<SFrames> m_frames;
    vanto::P<cwz::data::CUsbAnalyzer> m_analyzer;
    std::int16_t m_usbState = cwz::data::kUsbNoPath;
    mutable std::mutex m_lock;
    bool m_active = false;
    std::unique_ptr<CCarwizardInsertDiscBridge> m_insertDisc;
    std::vector<std::unique_ptr<SDriveEntry>> m_entries;
    wxString m_imageName;
    wxString m_animationName;
};
