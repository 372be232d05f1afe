#pragma once
// The write status page of a hosted module's flow (authoring and the other modules whose
// project manager is a wx project manager): the base page that tells the module manager
// which page is current, takes its default next and previous pages from it and names the
// module's help topic. Made by the module's project manager with a template id; GUI thread.

#include "kelvad/status/WriteStatusDlg.h"

class CManagedWriteStatusDlg : public CWriteStatusDlg {
public:
    explicit CManagedWriteStatusDlg(CKelvadApp& app, int templateId = 1004,
                                    status::TickClock clock = {});

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;
};
