#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/window.h>

namespace wxutil {

// Numbers, durations and small conversions around wx strings and windows. Any thread, except
// findTopLevelParent (GUI thread).

wxString formatInteger(int value);
// "%f" with a point, whatever the C library's locale.
wxString formatDecimalPoint(double value);
// The C library's current decimal separator ("." when it gives none).
wxString localeDecimalPoint();
// The default for an empty text or one that is no number.
double parseDouble(const wxString& text, double defaultValue);
// "mm:ss", or "hh:mm:ss" with hours when there are any and withHours is set.
wxString formatDuration(int seconds, bool withHours);
// "*.jpg;*.png" for ".jpg" and ".png".
wxString buildWildcardList(const wxArrayString& extensions);
// The tokens of the text split at any of the delimiters.
void splitToArray(const wxString& text, wxArrayString& out, const wxString& delimiters);
// The strings of a list ended by an empty string (null: none).
void multiStringToArray(const wchar_t* list, wxArrayString& out);
// The text in UTF-8 with its terminator, in a new array the caller deletes with delete[].
char* toUtf8Buffer(const wxString& text);
// The window or its nearest top-level ancestor; null when there is none.
wxWindow* findTopLevelParent(wxWindow* window);

}  // namespace wxutil
