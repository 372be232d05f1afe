#pragma once
// Where a tree-and-list file dialog opens: its position, size and first folder, remembered per
// module key below the current project type's settings, and the rules that keep a remembered
// rectangle on a display.

#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogHost.h"

namespace kelvat {

// A display or work area: top-left corner and size.
struct SDisplayRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SDisplayRect&) const = default;
};

// The remembered placement of the dialogs of one module key: the subsection "SaveDialog_<key>"
// ("SaveDialog" for an empty key, shared by open and save dialogs) below the current project
// type's section, with the text "InitialDirectory" and the integers "posx", "posy", "width"
// and "height". -1 stands for a number not known yet. A value held by each dialog; GUI thread.
struct SFileDialogSettings {
    std::u16string section;
    int posx = -1;
    int posy = -1;
    int width = -1;
    int height = -1;
    std::u16string initialDirectory;

    // A record of the key with the caller's first folder (may be empty).
    static SFileDialogSettings ForModule(const std::u16string& moduleKey,
                                         const std::u16string& initialPath);
    static std::u16string SectionOf(const std::u16string& moduleKey);

    // Reads the record: the folder only when none is set (then the remembered one, else the
    // initial project folder); numbers with the current ones as defaults. A rectangle not
    // known (negative position, size below 1) becomes the main window's content area less a
    // tenth of its width on the left and right and of its height above and below.
    void Load(IFileDialogHost& host);
    // Writes the folder and the four numbers.
    void Save(IFileDialogHost& host) const;
};

// The content area less a tenth on each side, as a first rectangle (x, y, width, height).
SDisplayRect firstPlacement(const SRect& content);

// The rectangle when it lies wholly on one of the displays; otherwise 800 x 600 in the middle
// of the primary work area (its left and top are not added: the rectangle is placed as if the
// work area started at 0, 0).
SDisplayRect fitToDisplays(const SDisplayRect& placement, const std::vector<SDisplayRect>& displays,
                           const SDisplayRect& primaryWorkArea);

// The main window's content area from its window rectangle and client size: the frame's side
// border e = 2 x ((window width - client width) / 2) comes off the left and the bottom, the
// client height and 20 more pixels above the bottom make the top.
SRect contentRectOf(const SRect& window, int clientWidth, int clientHeight);

}  // namespace kelvat
