#pragma once
// The first page of the encrypted disc flow: the data-disc compilation page with the checks of
// an encrypted disc. Next is refused while the compilation and the disc's reserve of
// 20,000,000 bytes do not fit on the inserted medium (or, without a drive, on the largest disc
// type), while it holds no file at any depth, or while its top level holds an entry whose name
// the disc needs for itself ("config.xml", ".data", the viewer's files, in any letter case)
// or the autostart file "autostart.inf".
//
// The page owns the syncer that keeps the user's compilation aside while the encrypted disc's
// own project stands in for it (from the insert page on); coming back to this page takes the
// compilation back. Without a recorder, and unless an image file is written, the page is not
// shown: the main window goes back.
//
// CCryptedAddFilesAndDirsDlgEx is the same page in the second look of the compilation page
// (icon buttons), with its own text keys. GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/PageParts.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

class CProjectAndDiscImageSyncer;

class CCryptedAddFilesAndDirsDlg : public CAddFilesAndDirsDlg,
                                   public IProjectAndDiscImageSyncerProvider {
public:
    // Bytes the disc needs beside the compilation (its own files and the archive's frame).
    static constexpr std::int64_t kSizeReserve = 20'000'000;

    CCryptedAddFilesAndDirsDlg(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                               SAddFilesPageArgs args, SAddFilesVariant variant = {});
    ~CCryptedAddFilesAndDirsDlg() override;

    bool OnActivatePage(bool forward) override;
    bool CanGoNext() override;
    // The disc types the recorders write; every type the engine writes when an image file is
    // written.
    void GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported) override;
    // The compilation's size plus the reserve.
    std::int64_t GetCompilationSize() override;

    // The page's syncer (the same one every time).
    std::shared_ptr<IProjectAndDiscImageSyncer> CreateSyncer() override;
    bool IsKeepingCompilation() const;

private:
    bool FitsOnTarget(std::int64_t size);
    bool HoldsAFile();
    bool LacksReservedNames();
    // The names the disc puts at its root, from the encrypted disc manager.
    std::vector<std::u16string> ReservedNames();
    // The key of the page's own texts: "CCryptedAddFilesAndDirsDlg" or "...DlgEx".
    std::u16string KeyOf(const char16_t* name) const;

    std::shared_ptr<CProjectAndDiscImageSyncer> m_syncer;
};

class CCryptedAddFilesAndDirsDlgEx : public CCryptedAddFilesAndDirsDlg {
public:
    CCryptedAddFilesAndDirsDlgEx(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                                 SAddFilesPageArgs args);
};
