#pragma once
// The texts and the title of the insert-and-options pages of a job written over several
// discs: the sentence of the spanning verdict on the inserted disc, shown under the insert
// request, and the page title the flow's title source gives. Shared by the page of the
// application's own disc spanning and the page a project manager drives. GUI thread.

#include <cstdint>

#include <wx/string.h>

#include "vanto/core/String.h"

class CInsertAndOptionsPage;
class IInsertDiscHost;

// The spanning verdicts the sentence is chosen by (1-9); others give no sentence.
namespace spanningverdict {
inline constexpr std::int32_t kTooFewFiles = 1;
inline constexpr std::int32_t kFileTooLarge = 2;
inline constexpr std::int32_t kDiscUnusable = 3;
inline constexpr std::int32_t kOneDiscEnough = 4;
inline constexpr std::int32_t kProposal = 5;
inline constexpr std::int32_t kFitsOnDisc = 6;
inline constexpr std::int32_t kDiscsNeeded = 7;
inline constexpr std::int32_t kManyDiscs = 8;
inline constexpr std::int32_t kImpossible = 9;
}  // namespace spanningverdict

// The sentence of the verdict with the disc group (named by its short name) and the count of
// discs, led by two line breaks; empty for a verdict without a sentence.
vanto::String SpanningVerdictText(IInsertDiscHost& host, std::int32_t verdict, std::int32_t group,
                                  std::int32_t count);

// The page's insert request followed by the spanning sentence, in the instruction field;
// nothing while the page has no insert request.
void ShowInsertText(CInsertAndOptionsPage& page, const vanto::String& spanningText);

// The disc-number line stays hidden; a title (when not empty) becomes the page title.
void RefreshSpanningTitle(CInsertAndOptionsPage& page, const wxString& title);
