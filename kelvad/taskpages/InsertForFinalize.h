#pragma once
// The insert page of the finalize flow: a medium with content in a recorder. Once it is
// accepted, the write options become those of a finalize (no simulation, verification or
// caching, track at once with finalizing, the filter's "always format") with the write speed
// nearest to the current one among those the filter allows for the medium. GUI thread.

#include <functional>

#include "kelvad/taskpages/InsertPage.h"
#include "vorx/Writer.h"

class CInsertForFinalize : public CInsertPage {
public:
    // Where the page takes the write options' filter from when a medium is accepted (none:
    // the options stay as they are).
    using FilterSource = std::function<vorx::Ref<vorx::IOptionsFilter>()>;

    CInsertForFinalize(CKelvadApp& app, FilterSource filter);

    bool OnActivatePage(bool forward) override;
    void OnStateChanged(bool full) override;

private:
    void ApplyFinalizeOptions();

    FilterSource m_filter;
};

// The current filter of the application's write-option filter provider, on each call (none
// without a provider).
CInsertForFinalize::FilterSource applicationFinalizeFilter(CKelvadApp& app);
