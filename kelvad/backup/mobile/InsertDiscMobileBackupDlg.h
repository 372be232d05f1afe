#pragma once
// The insert-disc page of the mobile-device backup's update: it asks for the last disc of the
// previous backup, recognises it by the status file in the disc's root, refuses a disc of the
// backup that is not its last one and a disc that holds no valid status file, each with its
// text, and measures what is left free on the last disc. The manager takes the configuration
// read from the disc when the settings page is entered next; the free space decides whether
// the update's first part is appended to this disc. The evaluation runs on the insert page's
// watcher thread under the evaluation's lock and stops once a disc is accepted; the rest runs
// on the GUI thread. Made and owned by the manager.

#include <cstdint>
#include <functional>

#include "kelvad/taskpages/InsertPage.h"
#include "vanto/core/Ptr.h"

namespace backupsyncerlib {
class CBackupConfiguration;
}
namespace vorx {
class IDiscInfo;
}

class CManagedInsertDiscMobileBackupDlg : public CInsertPage {
public:
    // Reads the status file of the disc; none when the disc holds none or it cannot be read.
    // Called on the watcher thread.
    using StatusFileReader =
        std::function<vanto::P<backupsyncerlib::CBackupConfiguration>(vorx::IDiscInfo*)>;

    CManagedInsertDiscMobileBackupDlg(CKelvadApp& app, StatusFileReader reader);
    ~CManagedInsertDiscMobileBackupDlg() override;

    // -- Page operations --
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;
    // Going back forgets both the recorder and the current drive.
    void ResetDriveSelection() override;

    // -- Evaluation operations --
    void Evaluate() override;
    void OnStateChanged(bool full) override;
    void GetMediumText(vanto::String& text) override;

    // -- For the manager --
    // The configuration read from the last disc accepted; the page keeps none afterwards.
    vanto::P<backupsyncerlib::CBackupConfiguration> TakeConfiguration();
    // The usable free space of that disc in bytes, -1 when it is not known.
    std::int64_t GetFreeSpace();

protected:
    // The verdict on the disc held: the last disc of an earlier mobile backup (JudgeLastDisc).
    std::int32_t JudgeMedium(bool newMedium) override;

private:
    // Step 6 of the evaluation: the disc information, the status file, the free space.
    void JudgeLastDisc();

    StatusFileReader m_reader;
    vanto::P<backupsyncerlib::CBackupConfiguration> m_configuration;
    std::int64_t m_freeSpace = -1;
};
