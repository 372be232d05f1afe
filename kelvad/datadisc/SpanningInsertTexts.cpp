#include "kelvad/datadisc/SpanningInsertTexts.h"

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/DiscSpanning.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using V = IDiscSpanningManager::EVerdict;

const vanto::String kLineBreak(u"\r\n");

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

vanto::String titled(const vanto::String& sentence) {
    return text("CInsertPage.DiscSpanning.Title", "Disc-spanning:") + kLineBreak + sentence;
}

vanto::String fill(const vanto::String& pattern, const char* placeholder,
                   const vanto::String& value) {
    return pattern.replaceAll(vanto::String(placeholder), value);
}

}  // namespace

vanto::String spanningVerdictText(std::int32_t verdict, std::int32_t group, std::int32_t count) {
    vanto::String out;
    bool plural = true;
    switch (verdict) {
        case V::kVerdictTooFewFiles:
            out = text("CInsertPage.DiscSpanning.NotAvailableReasonProject",
                       "Disc-spanning requires a project with two files minimum. Burning will "
                       "proceed without disc-spanning.");
            break;
        case V::kVerdictFileTooLarge:
            plural = false;
            out = titled(text("CInsertPage.DiscSpanning.FileTooBigForDisc",
                              "At least one of your project files exceeds the maximum capacity "
                              "of the inserted disc. Please insert at least a %MEDIUMTYPE% to "
                              "continue."));
            break;
        case V::kVerdictDiscUnusable:
            out = text("CInsertPage.DiscSpanning.InvalidDisc",
                       "The inserted disc is incompatible with your current project settings.");
            break;
        case V::kVerdictOneDiscEnough:
            out = titled(text("CInsertPage.DiscSpanning.ProposalOneDisc",
                              "The suggested disc type does not require disc-spanning for the "
                              "current project."));
            break;
        case V::kVerdictProposal:
            out = text("CInsertPage.DiscSpanning.MakeProposal",
                       "You may alternatively use disc-spanning to fit your data on %COUNT% "
                       "%MEDIUMTYPE% instead.");
            break;
        case V::kVerdictFitsOnDisc:
            out = text("CInsertPage.DiscSpanning.NotNeededDataFitOnDisc",
                       "Disc-spanning is not required for the inserted disc and will be "
                       "disabled.");
            break;
        case V::kVerdictDiscsNeeded:
        case V::kVerdictManyDiscs:
            out = titled(text("CInsertPage.DiscSpanning.DiscOkForSpanning",
                              "You will need %COUNT% %MEDIUMTYPE% for the current project."));
            if (verdict == V::kVerdictManyDiscs) {
                out += kLineBreak + text("CInsertPage.DiscSpanning.DiscOkForSpanningWarning",
                                         "The current project will require a lot of discs to use "
                                         "disc-spanning with the currently inserted disc type.");
            }
            break;
        case V::kVerdictImpossible:
            out = text("CInsertPage.DiscSpanning.NotAvailableReasonMaximumDiscCapacity",
                       "Disc-spanning is not available. At least one of your project files "
                       "exceeds the maximum capacity of all disc types supported by your "
                       "selected recorder.");
            break;
        default:
            break;
    }
    if (out.isEmpty()) {
        return out;
    }
    out = fill(out, "%MEDIUMTYPE%", getDiscGroupShortName(group, plural));
    out = fill(out, "%COUNT%", vanto::String::fromInt(count));
    return kLineBreak + kLineBreak + out;
}

vanto::String spanningRequestText(const SSpanningRequest& request) {
    const vanto::String description1 = request.emptyMediaNames.isEmpty()
                                           ? vanto::String(u"")
                                           : fill(text("CInsertAndOptionsForDiscSpanning.EmptyDisc",
                                                       "an empty or rewritable %MEDIUMTYPE%"),
                                                  "%MEDIUMTYPE%", request.emptyMediaNames);
    const vanto::String description3 =
        request.erasesRewritable ? text("CInsertPage.NonemptyRewritableDiscErased",
                                        "Non-empty rewritable Medias will be erased automatically")
                                 : vanto::String(u"");
    if (!description1.isEmpty() && !description3.isEmpty()) {
        return fill(text("CInsertPage.PleaseInsertAlso.Part1", "Please insert %DESCRIPTION1%."),
                    "%DESCRIPTION1%", description1) +
               kLineBreak +
               fill(text("CInsertPage.PleaseInsertAlso.Part3", "%DESCRIPTION3%."), "%DESCRIPTION3%",
                    description3);
    }
    if (description1.isEmpty() && description3.isEmpty()) {
        return request.hasRecorders
                   ? text("CInsertPage.TooLarge.Warning",
                          "Your project exceeds the maximum capacity of all disc types supported "
                          "by your selected recorder.")
                   : text("CInsertPage.NoDrives", "No compatible drives were found.");
    }
    return fill(text("CInsertPage.PleaseInsert.Description", "Please insert %DESCRIPTION%."),
                "%DESCRIPTION%",
                !description1.isEmpty() ? description1
                                        : text("CInsertPage.InsertRewritableDisc",
                                               "any rewritable Media which will be erased "
                                               "automatically"));
}
