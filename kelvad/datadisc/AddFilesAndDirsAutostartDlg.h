#pragma once
// The compilation page of a data disc with autostart: the plain data-disc page, with a fixed
// reserve for the autostart files that the program adds later counted into every size the
// page shows or tests, and its own rule for Next: the compilation must fit on the inserted
// medium (a drive is chosen) or on the largest disc type the recorders write (none is; every
// type the engine writes when the job writes an image file), it must not be empty, and its top
// level must not hold the autostart file "autostart.inf" or the autostart folder ".autorun"
// already. Without a recorder, and unless an image file is written, the page is not shown:
// the main window goes back. GUI thread.
//
// CAddFilesAndDirsAutostartDlgEx is the same page in the second look of the compilation page
// (icon buttons, closer fits-on lines).

#include <cstdint>
#include <vector>

#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

class CAddFilesAndDirsAutostartDlg : public CAddFilesAndDirsDlg {
public:
    // Bytes the autostart files take on the disc.
    static constexpr std::uint64_t kAutostartReserve = 20'000'000;

    CAddFilesAndDirsAutostartDlg(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                                 SAddFilesPageArgs args, SAddFilesVariant variant = {});
    ~CAddFilesAndDirsAutostartDlg() override;

    bool OnActivatePage(bool forward) override;
    bool CanGoNext() override;
    // The disc types the recorders write; every type the engine writes when the job writes
    // an image file (there may be no recorder then). allSupported does not matter.
    void GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported) override;
    // The estimated size of the compilation plus the reserve.
    std::int64_t GetCompilationSize() override;

    std::uint64_t GetAutostartReserve() const { return m_autostartReserve; }

private:
    // The compilation of size bytes fits on the inserted medium or the largest disc type;
    // otherwise the user was told.
    bool FitsOnTarget(std::int64_t size);
    // The compilation holds something; otherwise the user was told.
    bool HoldsSomething();
    // The top level holds neither the autostart file nor the autostart folder; otherwise the
    // user was told.
    bool LacksAutostartItems();

    const std::uint64_t m_autostartReserve = kAutostartReserve;
};

class CAddFilesAndDirsAutostartDlgEx : public CAddFilesAndDirsAutostartDlg {
public:
    CAddFilesAndDirsAutostartDlgEx(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                                   SAddFilesPageArgs args);
};
