#pragma once
// Line breaking of the medium text beside an insert window's animation. The text often names
// a file ("Please insert the disc with /home/ann/Backups/Photos 2024.zubbak"): besides the
// blanks, a line may also end after a "/" or "\" of such a name, so that a long path wraps at
// its folders instead of widening the window. Positions count UTF-16 code units.

#include <wx/string.h>

#include <string>
#include <string_view>

#include "kelvad/taskpages/DiscTypeWordBreak.h"

class wxWindow;

// The text in lines that fit maxWidth: lines end at the text's own line breaks ("\r\n" and
// "\n" become "\n"), after a run of blanks and after a path separator. The blanks at the end
// of a line are dropped; a piece wider than maxWidth gets a line of its own. A maxWidth of 0
// or less breaks only at the text's own line breaks.
std::u16string WrapMediumText(std::u16string_view text, int maxWidth, const TextMeasure& measure);
// The same, measured in the font of the label that shows the text.
wxString WrapMediumText(const wxString& text, int maxWidth, const wxWindow& label);
