#pragma once

class wxImageList;
class wxWindow;

namespace vanto::gui::win32 {

// Check boxes drawn from pictures of the program's own: while a window has pictures set, the
// check boxes that the toolkit's controls draw for it through the native renderer show the
// first picture (unchecked) or the second (checked) at the pictures' size; every other check
// box stays the theme's. The renderer that does this is installed over the theme's with the
// first pictures and stays for the rest of the process. The pictures are not owned: the
// caller clears them before they go. GUI thread only.
void setCheckPictures(const wxWindow* window, wxImageList* pictures);
void clearCheckPictures(const wxWindow* window);

}  // namespace vanto::gui::win32
