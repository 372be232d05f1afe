/*
 * Undoes earlier line breaks in a static text and wraps it anew. joinStaticTextLines drops the
 * breaks inside sentences, and rewrapStaticText then lets wx insert new ones for the given width.
 */
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include "common/skin/SkinTraverser.h"

namespace common::skin {

namespace {
bool keepsBreak(wxUniChar previous) {
    return previous == '.' || previous == '?' || previous == '!' || previous == ':' ||
           previous == ')' || previous == '\n';
}
}  // namespace

wxString joinStaticTextLines(const wxString& label) {
    wxString original = label;
    original.Replace("\r", "");
    // Decisions look at the label as written, so that the break after an empty line stays.
    wxString text = original;
    // Each break is replaced by one character, so positions in both strings agree. "Save
    // the\nfile?\nYes" becomes "Save the file?\nYes"; in "a\n\nb" the first break turns into a
    // space and the second stays.
    for (size_t at = 0; at < original.length(); ++at) {
        if (original[at] != '\n') {
            continue;
        }
        size_t back = at;
        while (back > 0 && original[back - 1] == ' ') {
            --back;
        }
        if (back == 0 || !keepsBreak(original[back - 1])) {
            text[at] = ' ';
        }
    }
    // One pass halves a run at best: four spaces become two, then one, so it repeats until nothing
    // is replaced.
    while (text.Replace("  ", " ") > 0) {
    }
    return text;
}

int staticTextWrapWidth(wxStaticText& text, const wxFont& font) {
    const wxString label = text.GetLabel();
    if (label.Find('\n') != wxNOT_FOUND) {
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        int widest = 0;
        wxStringTokenizer lines(label, "\n", wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            wxCoord width = 0;
            wxCoord height = 0;
            dc.GetTextExtent(lines.GetNextToken(), &width, &height);
            widest = std::max(widest, static_cast<int>(width));
        }
        // A label of nothing but breaks measures 0 and falls back to the control's best size.
        if (widest != 0) {
            return widest;
        }
    }
    return text.GetBestSize().x;
}

void rewrapStaticText(wxStaticText& text, int width) {
    // Wrap writes its breaks into the label, so those of the last wrap must go first, or a wider
    // text would keep its narrow lines.
    text.SetLabel(joinStaticTextLines(text.GetLabel()));
    text.Wrap(width);
    text.Layout();
}

}  // namespace common::skin
