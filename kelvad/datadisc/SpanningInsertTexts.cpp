/*
 * Builds the sentences of the insert page by looking up patterns with English defaults and
 * replacing their %NAME% placeholders. The verdict text extends the shared SpanningVerdictText,
 * whose name differs only in its first letter. The request text first makes up to two
 * descriptions, then picks the sentence by which of them are empty.
 */
#include "kelvad/datadisc/SpanningInsertTexts.h"

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/taskpages/SpanningInsertTexts.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using V = IDiscSpanningManager::EVerdict;

const vanto::String kLineBreak(u"\r\n");

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

vanto::String fill(const vanto::String& pattern, const char* placeholder,
                   const vanto::String& value) {
    return pattern.replaceAll(vanto::String(placeholder), value);
}

}  // namespace

vanto::String spanningVerdictText(IInsertDiscHost& host, std::int32_t verdict, std::int32_t group,
                                  std::int32_t count) {
    vanto::String out = SpanningVerdictText(host, verdict, group, count);
    // The warning only follows an existing sentence; an empty shared text stays empty, so the page
    // never shows the warning alone.
    if (verdict == V::kVerdictManyDiscs && !out.isEmpty()) {
        out += kLineBreak + text("CInsertPage.DiscSpanning.DiscOkForSpanningWarning",
                                 "The current project will require a lot of discs to use "
                                 "disc-spanning with the currently inserted disc type.");
    }
    return out;
}

vanto::String spanningRequestText(const SSpanningRequest& request) {
    // With the English defaults, the names "DVD" give "an empty or rewritable DVD", which a
    // sentence below takes in as its own placeholder's value.
    const vanto::String description1 = request.emptyMediaNames.isEmpty()
                                           ? vanto::String(u"")
                                           : fill(text("CInsertAndOptionsForDiscSpanning.EmptyDisc",
                                                       "an empty or rewritable %MEDIUMTYPE%"),
                                                  "%MEDIUMTYPE%", request.emptyMediaNames);
    const vanto::String description3 =
        request.erasesRewritable ? text("CInsertPage.NonemptyRewritableDiscErased",
                                        "Non-empty rewritable Medias will be erased automatically")
                                 : vanto::String(u"");
    // Both ways are open, so the blank media go on the first line and the note about erasing on
    // the second.
    if (!description1.isEmpty() && !description3.isEmpty()) {
        return fill(text("CInsertPage.PleaseInsertAlso.Part1", "Please insert %DESCRIPTION1%."),
                    "%DESCRIPTION1%", description1) +
               kLineBreak +
               fill(text("CInsertPage.PleaseInsertAlso.Part3", "%DESCRIPTION3%."), "%DESCRIPTION3%",
                    description3);
    }
    // No medium will do: with a recorder known the project is too large, without one the missing
    // drive is the reason.
    if (description1.isEmpty() && description3.isEmpty()) {
        return request.hasRecorders
                   ? text("CInsertPage.TooLarge.Warning",
                          "Your project exceeds the maximum capacity of all disc types supported "
                          "by your selected recorder.")
                   : text("CInsertPage.NoDrives", "No compatible drives were found.");
    }
    // Exactly one description is left here. Without blank media it is the erasing one, whose text
    // is a full sentence, so a wording that fits after "Please insert" replaces it.
    return fill(text("CInsertPage.PleaseInsert.Description", "Please insert %DESCRIPTION%."),
                "%DESCRIPTION%",
                !description1.isEmpty() ? description1
                                        : text("CInsertPage.InsertRewritableDisc",
                                               "any rewritable Media which will be erased "
                                               "automatically"));
}
