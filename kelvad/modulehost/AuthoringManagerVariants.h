#pragma once
// The two authoring hosts: the page order and the Next/Back permissions, and how writing an
// image file enters the flow. CAuthoringManagerImageSelection: the user chooses an image file
// on the insert-and-options page (the program's feature set). CAuthoringManagerImageFix: the
// application has decided before the flow runs, which leaves out what image writing does not
// need. GUI thread only.

#include "kelvad/modulehost/AuthoringManager.h"

namespace kelvat {

class CAuthoringManagerVariant : public CAuthoringManagerBase {
public:
    CAuthoringManagerVariant(CKelvadApp& app, bool imageFix);

    bool CanGoBack() override;
    bool CanGoNext() override;
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    // Main-window indexes; -1 without a current page (and on the write page).
    int GetNextPageIndex(bool peek) override;
    int GetPreviousPageIndex() override;
    void readSettings() override;
    void writeSettings() override;

private:
    bool Image() const;
    bool ImageChosen() const;
    // The recorder check of the medium page for a disc.
    bool CanWriteDisc();

    const bool m_imageFix;
};

class CAuthoringManagerImageSelection final : public CAuthoringManagerVariant {
public:
    explicit CAuthoringManagerImageSelection(CKelvadApp& app)
        : CAuthoringManagerVariant(app, false) {}
};

class CAuthoringManagerImageFix final : public CAuthoringManagerVariant {
public:
    explicit CAuthoringManagerImageFix(CKelvadApp& app) : CAuthoringManagerVariant(app, true) {}
};

}  // namespace kelvat
