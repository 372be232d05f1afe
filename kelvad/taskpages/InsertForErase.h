#pragma once
// The insert page of the erase flow: a rewritable medium in a recorder, with the "Quick Erase"
// box, offered only where the recorder can erase the medium quickly; the box is kept per
// project type and handed to the erase job when the page is left. GUI thread.

#include "kelvad/taskpages/InsertPage.h"

class wxCheckBox;

class CInsertForErase : public CInsertPage {
public:
    explicit CInsertForErase(CKelvadApp& app);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void OnStateChanged(bool full) override;

    wxCheckBox* GetQuickEraseBox() const { return m_quickErase; }

protected:
    void OnInitDialog() override;

private:
    void OnQuickErase();
    bool StoredQuickErase() const;

    wxCheckBox* m_quickErase = nullptr;
};
