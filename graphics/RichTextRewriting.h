#pragma once

#include <functional>

#include <wx/string.h>

class wxRichTextBuffer;

namespace graphics {

// Rewrites the texts of a rich-text buffer run by run: every plain-text run that is not empty
// gets rewrite(its text), keeping its style; paragraphs with a rewritten run lose their line
// layout, and the buffer's ranges are recalculated and its layout marked dirty. A run counts as
// rewritten even when rewrite answers the same text. True when any run was rewritten.
// GUI thread.
bool rewriteRichTextRuns(wxRichTextBuffer& buffer,
                         const std::function<wxString(const wxString&)>& rewrite);

// The buffer's whole text on one line (each line break a blank): the name a text element takes
// from its rewritten text.
wxString singleLineText(const wxRichTextBuffer& buffer);

}  // namespace graphics
