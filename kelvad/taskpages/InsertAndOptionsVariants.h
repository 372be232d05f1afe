#pragma once
// The insert-and-options page adapted to particular flows: continuing a disc already written
// (its drive fixed), backups (free space required, the estimate of discs refreshed every
// second), disc copies (the source drive refused as destination while copying on the fly) and
// encrypted discs (the page as it is). None of them offers an image file. GUI thread.

#include <cstdint>

#include <wx/timer.h>

#include "kelvad/taskpages/InsertAndOptionsPage.h"

class CInsertAndOptionsForUpdate : public CInsertAndOptionsPage {
public:
    CInsertAndOptionsForUpdate(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags);

    bool OnActivatePage(bool forward) override;
    void UpdateControlStates() override;
    // Leaving backward keeps the drive of the disc to continue.
    void ResetDriveSelection() override {}
    // The drive of the disc to continue is selected (the last entry of the same drive).
    void OnBeforeDriveChange() override;
};

class CInsertAndOptionsForBackup : public CInsertAndOptionsPage {
public:
    CInsertAndOptionsForBackup(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags);
    ~CInsertAndOptionsForBackup() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void UpdateDiscCountInfo() override;

    wxStaticText* GetEstimateLabel() const { return m_estimate; }

    // The smallest free space a backup disc must offer, with the engine's two parameters.
    static constexpr std::int64_t kMinimumFreeBytes = 2'097'152;
    static constexpr std::int32_t kFreeSpaceLimit = 100;

protected:
    void OnInitDialog() override;

private:
    wxStaticText* m_estimate = nullptr;
    wxTimer m_refresh;
};

class CInsertAndOptionsForCopy : public CInsertAndOptionsPage {
public:
    CInsertAndOptionsForCopy(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags);

    // Copying on the fly cannot write with the drive it reads from: another drive is selected,
    // and choosing the source by hand offers to copy the normal way.
    void OnBeforeDriveChange() override;
};

class CInsertAndOptionsForCrypted : public CInsertAndOptionsPage {
public:
    CInsertAndOptionsForCrypted(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags)
        : CInsertAndOptionsPage(app, mode, mediaInfoFlags, false) {}
};
