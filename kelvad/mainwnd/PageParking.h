#pragma once
// A hidden window that takes the task pages of a main window that goes away. The application
// owns its page objects until it ends, while a window deletes its child windows with itself: so
// the main window hands its pages over here before it is destroyed, and they stay until their
// owner deletes them. The parking window goes when its last page does; wx's clean-up at the end
// of the program leaves it alone, so a page still owned then is not deleted twice. GUI thread.

#include <wx/window.h>

// Moves the window (hidden) under the parking window.
void parkPageWindow(wxWindow& page);
