#pragma once
// The insert page of the finalize flow: a medium with content in a recorder. Once it is
// accepted, the write options become those of a finalize (no simulation, verification or
// caching, track at once with finalizing, the filter's "always format") with the write speed
// nearest to the current one among those the filter allows for the medium. GUI thread.

#include <functional>

#include "kelvad/taskpages/InsertPage.h"
#include "vorx/Drive.h"
#include "vorx/EngineDefaults.h"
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
    FilterSource m_filter;
};

// The write options of a finalize of the medium whose disc information is given (none: no
// speed list): simulate, verify and caching off, track at once with finalizing, the filter's
// "always format", and the write speed ChooseFinalizeSpeed picks among the medium's speeds
// that the filter allows.
void ApplyFinalizeOptions(vorx::IOptionsFilter& filter, vorx::IOptions& options,
                          vorx::IDiscInfo* disc);

// The current filter of the application's write-option filter provider, on each call (none
// without a provider).
CInsertForFinalize::FilterSource applicationFinalizeFilter(CKelvadApp& app);
