#pragma once
// The image-saving options page inside a flow a hosted module's project manager runs (the
// authoring module): it tells the module manager which page is current, takes its default
// next and previous pages from it and hands the manager the size limit chosen for the image.
// GUI thread.

#include <cstdint>

#include "kelvad/status/DumpImageOptionsPage.h"

class CManagedDumpImageOptionsPage : public CDumpImageOptionsPage {
public:
    CManagedDumpImageOptionsPage(CKelvadApp& app, FormatProvider provider);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;

    // The size limit chosen on the page for the image (bytes, -1: no restriction).
    virtual std::int64_t GetRestrictedFileSize() const;
};
