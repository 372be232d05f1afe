/*
 * Walks a buffer's top-level paragraphs and their direct plain-text runs to replace texts in
 * place, and flattens a buffer's text to one line.
 */
#include "graphics/RichTextRewriting.h"

#include <wx/richtext/richtextbuffer.h>

namespace graphics {

bool rewriteRichTextRuns(wxRichTextBuffer& buffer,
                         const std::function<wxString(const wxString&)>& rewrite) {
    bool bufferChanged = false;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst();
         node != nullptr; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (paragraph == nullptr) {
            continue;
        }
        bool paragraphChanged = false;
        for (wxRichTextObjectList::compatibility_iterator child =
                 paragraph->GetChildren().GetFirst();
             child != nullptr; child = child->GetNext()) {
            auto* run = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            // Pictures and other objects are skipped with what they contain, so text inside a
            // nested box or table stays unchanged.
            if (run == nullptr || run->GetText().empty()) {
                continue;
            }
            run->SetText(rewrite(run->GetText()));
            paragraphChanged = true;
        }
        if (paragraphChanged) {
            paragraph->ClearLines();
            bufferChanged = true;
        }
    }
    if (bufferChanged) {
        // New text lengths shift the positions of everything behind them, so the ranges are
        // recomputed once, after the last run.
        buffer.UpdateRanges();
        buffer.Invalidate(wxRICHTEXT_ALL);
    }
    return bufferChanged;
}

wxString singleLineText(const wxRichTextBuffer& buffer) {
    wxString text = buffer.GetText();
    text.Replace(wxS("\n"), wxS(" "), true);
    return text;
}

}  // namespace graphics
