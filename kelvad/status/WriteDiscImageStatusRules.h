#pragma once
// The texts of the caching page of the modified copy that need no window: its title, its
// status line for the state of the page, and the message of a failed caching by the first
// error of the engine. Texts are a key with its English default, as the write page's rules.

#include <cstdint>

#include "kelvad/status/WriteStatusRules.h"

namespace cachingpage {

// "Caching..." while the caching runs, "Caching completed" otherwise.
writestatus::SText pageTitle(bool writing);

// The status line: the last rule that applies wins (preparing; caching into the image; the
// result once idle; the track analysis while preparing when the page shows its start). Empty
// when none applies: the line keeps its text.
writestatus::SText statusText(const writestatus::SPageState& state, bool showAnalysisStart);

// The message box of a failed caching.
struct SFailure {
    writestatus::SText text;
    std::uint32_t style = 0;
    // The problem guide is shown before the message.
    bool showGuide = false;
    // The engine's last error text and the problem guide's hint follow the text.
    bool appendErrorAndHint = false;
};
SFailure failure(std::int32_t firstError);

}  // namespace cachingpage
