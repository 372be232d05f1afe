#pragma once
// The insert page of the copy flow: the source drive with the "Copy on the fly." box. Copying
// on the fly skips the page that follows (the image options); the box is offered only with
// two drives or more and not when the source is the machine's only recorder. GUI thread.

#include "kelvad/taskpages/InsertPage.h"

class wxCheckBox;

class CInsertForCopy : public CInsertPage {
public:
    explicit CInsertForCopy(CKelvadApp& app);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void OnDriveChanged() override;

    wxCheckBox* GetOnTheFlyBox() const { return m_onTheFly; }
    wxStaticText* GetSourceLabel() const { return m_sourceLabel; }

protected:
    void OnInitDialog() override;

private:
    void OnCopyOnTheFly();
    void UpdateNextPage();

    wxStaticText* m_sourceLabel = nullptr;
    wxCheckBox* m_onTheFly = nullptr;
};
