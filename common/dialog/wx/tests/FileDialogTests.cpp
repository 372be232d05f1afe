// The toolkit's file dialog with filter objects: the wildcard texts and what ShowModal sets.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "common/dialog/wx/FileDialog.h"

namespace common::dialog::wx {
namespace {

TEST(FileDialogFilter, WildcardTexts) {
    auto iso = vanto::newObject<CFileDialogFilter>("Disc images", "*.iso");
    iso->addPattern("*.img");
    const auto all = vanto::newObject<CFileDialogFilter>("All files", "*.*");
    const auto none = vanto::newObject<CFileDialogFilter>("Nothing");
    EXPECT_EQ(iso->toWildcard(), "Disc images|*.iso;*.img");
    EXPECT_EQ(all->toWildcard(), "All files|*.*");
    EXPECT_EQ(none->toWildcard(), "Nothing|");

    CFileDialog dialog(nullptr, "Open an image", wxFD_OPEN);
    EXPECT_EQ(dialog.makeWildcard(), "");
    dialog.addFilter(iso);
    dialog.addFilter(all);
    EXPECT_EQ(dialog.makeWildcard(), "Disc images|*.iso;*.img|All files|*.*");
}

// ShowModal puts the filters into the dialog before it shows; without filters the wildcard is
// the empty text.
TEST(FileDialogFilter, ShowModalSetsTheWildcardFirst) {
    for (const bool withFilters : {true, false}) {
        CFileDialog dialog(nullptr, "Open an image", wxFD_OPEN | wxFD_MULTIPLE);
        if (withFilters) {
            auto iso = vanto::newObject<CFileDialogFilter>("Disc images", "*.iso");
            iso->addPattern("*.img");
            dialog.addFilter(iso);
            dialog.addFilter(vanto::newObject<CFileDialogFilter>("Cue sheets", "*.cue"));
        }
        wxString shown = "(not shown)";
        wxTheApp->CallAfter([&] {
            shown = dialog.GetWildcard();
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(shown, withFilters ? "Disc images|*.iso;*.img|Cue sheets|*.cue" : "");
    }
}

}  // namespace
}  // namespace common::dialog::wx
