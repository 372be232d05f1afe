// The spanning sentence under the insert request and the spanning pages' title.
#include "kelvad/taskpages/SpanningInsertTexts.h"

#include <string>

#include <wx/stattext.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/InsertDiscHost.h"
#include "wxutil/WxText.h"

namespace {

// Puts the localized title on its own line above the sentence. The line break is added here, so
// translations of either text need not carry it.
vanto::String titled(IInsertDiscHost& host, const vanto::String& sentence) {
    return host.Localize("CInsertPage.DiscSpanning.Title", "Disc-spanning:") + "\r\n" + sentence;
}

// Fills the placeholders by name, so a translation may order them freely or leave one out. With
// count 3 and groupName "DVDs", the kDiscsNeeded sentence reads "You will need 3 DVDs for the
// current project."
vanto::String withCount(const vanto::String& text, std::int32_t count,
                        const vanto::String& groupName) {
    return text
        .replaceAll(vanto::String("%COUNT%"),
                    vanto::String::fromLatin1(std::to_string(count).c_str()))
        .replaceAll(vanto::String("%MEDIUMTYPE%"), groupName);
}

}  // namespace

// Picks one localized sentence for the verdict, fills in its values and adds the leading line
// breaks last. The group matters to kFileTooLarge, kProposal, kDiscsNeeded and kManyDiscs; the
// remaining verdicts ignore it.
vanto::String SpanningVerdictText(IInsertDiscHost& host, std::int32_t verdict, std::int32_t group,
                                  std::int32_t count) {
    using namespace spanningverdict;
    vanto::String text;
    switch (verdict) {
        case kTooFewFiles:
            text = host.Localize("CInsertPage.DiscSpanning.NotAvailableReasonProject",
                                 "Disc-spanning requires a project with two files minimum. "
                                 "Burning will proceed without disc-spanning.");
            break;
        case kFileTooLarge:
            // This sentence names a single medium ("at least a ..."), so the short name is asked
            // for with false; the sentences that count discs ask with true.
            text =
                titled(host, host.Localize("CInsertPage.DiscSpanning.FileTooBigForDisc",
                                           "At least one of your project files exceeds the "
                                           "maximum capacity of the inserted disc. Please "
                                           "insert at least a %MEDIUMTYPE% to continue."))
                    .replaceAll(vanto::String("%MEDIUMTYPE%"), getDiscGroupShortName(group, false));
            break;
        case kDiscUnusable:
            text = host.Localize("CInsertPage.DiscSpanning.InvalidDisc",
                                 "The inserted disc is incompatible with your current project "
                                 "settings.");
            break;
        case kOneDiscEnough:
            text = titled(host, host.Localize("CInsertPage.DiscSpanning.ProposalOneDisc",
                                              "The suggested disc type does not require "
                                              "disc-spanning for the current project."));
            break;
        case kProposal:
            text = withCount(host.Localize("CInsertPage.DiscSpanning.MakeProposal",
                                           "You may alternatively use disc-spanning to fit your "
                                           "data on %COUNT% %MEDIUMTYPE% instead."),
                             count, getDiscGroupShortName(group, true));
            break;
        case kFitsOnDisc:
            text = host.Localize("CInsertPage.DiscSpanning.NotNeededDataFitOnDisc",
                                 "Disc-spanning is not required for the inserted disc and will "
                                 "be disabled.");
            break;
        case kDiscsNeeded:
        case kManyDiscs: {
            // Many discs read as any number of them: the warning of its own stays unshown.
            text =
                titled(host, withCount(host.Localize("CInsertPage.DiscSpanning.DiscOkForSpanning",
                                                     "You will need %COUNT% %MEDIUMTYPE% for "
                                                     "the current project."),
                                       count, getDiscGroupShortName(group, true)));
            break;
        }
        case kImpossible:
            // The default sentence has neither placeholder and passes through withCount unchanged;
            // only a translation that uses them is altered.
            text = withCount(
                host.Localize("CInsertPage.DiscSpanning.NotAvailableReasonMaximumDiscCapacity",
                              "Disc-spanning is not available. At least one of your project "
                              "files exceeds the maximum capacity of all disc types supported by "
                              "your selected recorder."),
                count, vanto::String(u""));
            break;
        default:
            break;
    }
    // Reached with an empty text by an unlisted verdict or an empty translation. Returning here
    // keeps two bare line breaks from being added to the insert request.
    if (text.isEmpty()) {
        return text;
    }
    // The breaks leave a blank line after the request, which is why ShowInsertText can join the
    // two texts without a separator.
    return vanto::String("\r\n\r\n") + text;
}

// Composes the whole label from the page's request and the given sentence instead of appending to
// what the label shows. An empty spanningText therefore leaves the request alone in the field.
void ShowInsertText(CInsertAndOptionsPage& page, const vanto::String& spanningText) {
    const vanto::String instruction = page.GetInstructionText();
    wxStaticText* const label = page.GetInstructionLabel();
    // The spanning sentence is not shown without a request; the label then keeps its text and
    // visibility.
    if (instruction.isEmpty() || label == nullptr) {
        return;
    }
    // Both texts come expanded: the request by its composer, the sentence by its numbers.
    const wxString text = wxutil::toWxString(instruction + spanningText);
    // The wrap width is the label's current width, so the page should be laid out before this
    // call. It is read before SetLabel runs, which matters because a wxStaticText may resize
    // itself to a new text.
    label->SetLabel(WrapInstructionText(text, label->GetSize().x, *label));
    label->Show();
}

void RefreshSpanningTitle(CInsertAndOptionsPage& page, const wxString& title) {
    if (wxStaticText* const discNumber = page.GetDiscNumberLabel()) {
        discNumber->Hide();
    }
    // An empty title means there is nothing new to show, so the page keeps the title it has; the
    // disc-number line is hidden in either case.
    if (!title.empty()) {
        page.SetPageTitle(title);
    }
}
