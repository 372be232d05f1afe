// The select-tracks page's cover picture: the menu of the Change button (a file, the cover-art
// search, clear) and the cover written into every track's tags.
#include <vector>

#include <wx/button.h>
#include <wx/menu.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/pages/CoverArtSearchDialog.h"
#include "kelvad/rip/pages/RipCoverTags.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/rip/pages/RipSelectTracksTexts.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/MenuBitmaps.h"
#include "vanto/core/Exception.h"

namespace ids = selecttracksids;
using selecttracks::text;

// Builds the menu, gets one command from it and carries it out on the context's cover path alone.
// The tracks' tags are brought into line afterwards in one place, ApplyCoverToTracks, whichever
// entry was chosen.
void CRipSelectTracksPage::OnChangeCover() {
    wxMenu menu;
    // Passed to each setMenuItemImage call and kept in this scope, so the bitmaps it holds last
    // until the menu has been answered.
    std::vector<wxBitmap> bitmaps;
    const auto append = [&](int command, const wxString& caption, const char* image) {
        menu.Append(command, caption);
        // A skin without this picture gives a null pointer, and the entry stays text only.
        if (const vanto::P<vanto::gui::IImage> picture =
                loadSkinImage(vanto::String::fromUTF8Bytes(image), true)) {
            try {
                setMenuItemImage(menu, command, picture.get(), bitmaps);
            } catch (const vanto::CException&) {
                // A picture the menu cannot show leaves the entry without one.
            }
        }
    };
    append(ids::kMenuLoadFile,
           wxutil::lookupWxText(u"CSelectTracksPage.ChangeCoverMenu.LoadFromFile", u"Load File"),
           "menu_coverart_file");
    append(ids::kMenuInternetSearch,
           wxutil::lookupWxText(u"CSelectTracksPage.ChangeCoverMenu.InternetSearch",
                                u"Internet Search"),
           "menu_coverart_internet");
    menu.AppendSeparator();
    append(ids::kMenuClear,
           wxutil::lookupWxText(u"CSelectTracksPage.ChangeCoverMenu.Clear", u"Clear"),
           "menu_coverart_clear");
    // Clear can be chosen only while the context has a cover path.
    menu.Enable(ids::kMenuClear, !Context().GetCoverArtPath().empty());

    // Zero stands for no choice throughout this method.
    int command = 0;
    if (m_menuChooser) {
        command = m_menuChooser(menu);
    } else {
        // The menu opens at the lower left corner of the Change button, in the page's own
        // coordinates.
        const wxPoint lowerLeft = m_change->GetPosition() + wxPoint(0, m_change->GetSize().y);
        const int chosen = GetPopupMenuSelectionFromUser(menu, lowerLeft);
        // wxWidgets reports a dismissed menu as wxID_NONE, which is mapped to the zero used here.
        command = chosen == wxID_NONE ? 0 : chosen;
    }
    // A disabled entry is never a choice, whoever answered the menu.
    if (command != 0 && !menu.IsEnabled(command)) {
        command = 0;
    }
    switch (command) {
        case ids::kMenuClear:
            Context().SetCoverArtPath(std::u16string());
            break;
        case ids::kMenuLoadFile:
            ChooseCoverFile();
            break;
        case ids::kMenuInternetSearch:
            SearchCover();
            break;
        default:
            break;
    }
    // This also runs when the file dialog or the search was cancelled. The path is then unchanged,
    // and the tracks get the same cover again.
    if (command != 0) {
        ApplyCoverToTracks();
        RefreshAppearance();
        Refresh();
    }
}

// Changes only the context's path; the caller writes the tags. A cancelled dialog, an empty
// selection or a URI that gives no local path leaves the previous cover in place.
void CRipSelectTracksPage::ChooseCoverFile() {
    std::u16string path;
    if (m_fileChooser) {
        path = m_fileChooser(this);
    } else {
        kelvat::SFileRequest request;
        request.title =
            text(u"CSelectTracksPage.Filedialog.SelectCoverArt", u"Select Audio CD cover");
        // With the fallback caption the filter reads "Image
        // Files(*.jpeg;*.jpg;*.png)|*.jpeg;*.jpg;*.png||": the shown text, a bar, the patterns,
        // then two closing bars.
        request.filterText = text(u"Global.Ext.CoverArtImagesFiles", u"Image Files") +
                             u"(*.jpeg;*.jpg;*.png)|*.jpeg;*.jpg;*.png|" + u"|";
        request.moduleKey = u"CRipSelectTracksPageChangeCoverart";
        const vanto::P<kelvat::IFileOpenDialogEx> dialog = kelvat::createFileOpenDialog(
            nullptr, this, request, false, false, nullptr, kelvat::kUserFolderMusic);
        if (dialog && dialog->ShowModal() == kelvat::kDialogOk) {
            const vanto::P<vanto::IArray> uris = dialog->GetSelection();
            // Only the first selected entry is used, and only if it is a URI.
            if (uris && uris->getCount() > 0) {
                if (const auto uri = vanto::interfaceCast<vanto::IURI>(uris->get(0))) {
                    path = kelvat::localPathOf(*uri);
                }
            }
        }
    }
    if (!path.empty()) {
        Context().SetCoverArtPath(path);
    }
}

// Looks for a cover by album artist and album, joined with a space. As in ChooseCoverFile, an
// empty result keeps the current cover.
void CRipSelectTracksPage::SearchCover() {
    const wxString search =
        wxutil::toWxString(Context().GetAlbumArtist() + u" " + Context().GetAlbum());
    std::u16string path;
    if (m_coverSearch) {
        path = m_coverSearch(DialogParent(), search);
    } else {
        CCoverArtSearchDialog dialog(m_app, DialogParent(), search);
        if (dialog.ShowModal() == CCoverArtSearchDialog::kConfirmed) {
            if (const vanto::P<vanto::IURI> cover = dialog.getSelectedCover()) {
                path = kelvat::localPathOf(*cover);
            }
        }
    }
    if (!path.empty()) {
        Context().SetCoverArtPath(path);
    }
}

// Loads the context's cover file into the given structure. No cover path counts as success with an
// empty cover; false means that a path was set but its picture could not be read.
bool CRipSelectTracksPage::ReadCover(riptags::SCoverData& cover) {
    cover = {};
    const std::u16string path = Context().GetCoverArtPath();
    std::u16string error;
    if (path.empty() || riptags::tryReadCoverData(path, cover, error)) {
        return true;
    }
    // A picture that cannot be read is named and dropped: the tracks then carry none.
    Context().SetCoverArtPath(std::u16string());
    // The path is already cleared when the message appears, so code that asks the context
    // meanwhile finds no cover.
    m_app.ShowMessageNoCaption(
        wxutil::toWxString(
            replaceAllText(text(u"CSelectTracksPage.CoverArtReadError",
                                u"The cover picture could not be read and was removed: %ERROR%"),
                           u"%ERROR%", error)),
        16);
    return false;
}

// Writes the current cover into the tags of each track on the disc, ticked or not, and returns
// false if the picture had to be dropped.
bool CRipSelectTracksPage::ApplyCoverToTracks() {
    riptags::SCoverData cover;
    // Read once, before the loop, so an unreadable picture is reported once and not per track.
    const bool readable = ReadCover(cover);
    for (std::int32_t i = 0; i < Context().GetTrackCount(); ++i) {
        CRipAudioTrack& track = Context().GetTrack(i);
        // The tags are edited in a local map and take effect only with SetTags.
        CTagMap tags = track.GetTags();
        // Called for an empty cover too, which is how Clear reaches the tracks. ApplyDiscRecord
        // can skip that case because it starts from an empty map.
        riptags::setCoverTags(tags, cover);
        track.SetTags(tags);
    }
    // ReadCover may have cleared the path, so the preview is drawn again from the context.
    RefreshAppearance();
    return readable;
}
