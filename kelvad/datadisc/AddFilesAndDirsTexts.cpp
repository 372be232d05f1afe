/*
 * Supplies the texts and small helpers of the data disc pages: localized lookups, string
 * conversions, volume and drive names, skin icons, and the wording of reports and questions. The
 * functions keep no state of their own between calls. The message builders fetch a text through
 * localized and then replace placeholders such as %FILEPATH% in it, so a translation has to keep
 * these unchanged. Long lists of names are cut at fixed limits before they are put into a message.
 */
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"

#include <wx/dcscreen.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>
#include <algorithm>
#include <array>
#include <cstring>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/util/PathText.h"
namespace datadisc {

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

std::u16string localized16(const char16_t* key, const char16_t* english) {
    return fromWx(localized(key, english));
}

wxString expanded(CKelvadApp& app, const wxString& text) {
    return wxutil::toWxString(app.ExpandString(wxutil::fromWxString(text)));
}

// The text is handed on as a pointer without a length, so it ends at the first NUL character.
wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

// A file dialog filter made of a description and a pattern separated by a bar, closed by two bars:
// in English "Files and Folders|*.*||".
std::u16string allFilesFilter() {
    return localized16(u"Global.Ext.AllFilesAndDirectories", u"Files and Folders") + u"|*.*||";
}

// The Ref takes over the string object returned by GetLabel, and the result is a copy that
// outlives it. A missing label and a label without text both give an empty string.
std::u16string volumeLabel(vorx::IVolume& volume) {
    const auto label = vorx::Ref<vorx::IString>::adopt(volume.GetLabel());
    return label && label->GetWideText() ? std::u16string(label->GetWideText()) : std::u16string();
}

// Returns the path field of the drive's info record, or an empty string when GetInfo fails.
std::u16string driveTextOf(vorx::IDrive& drive) {
    std::array<std::uint8_t, vorx::driveinfo::kSize> record{};
    if (!drive.GetInfo(record.data(), static_cast<std::uint32_t>(record.size()))) {
        return {};
    }
    const char* const text = reinterpret_cast<const char*>(record.data() + vorx::driveinfo::kPath);
    // The length is bounded by the field, so a path that fills it without a closing NUL does not
    // run on into the bytes behind it.
    const std::size_t length = strnlen(text, vorx::driveinfo::kPathField);
    return vanto::String::fromUTF8Bytes(std::string(text, length)).toStdU16String();
}

vorx::Ref<vorx::ILocatorTranslator> translatorOf(vorx::IInterface* settings) {
    return vorx::query<vorx::ILocatorTranslator>(settings, vorx::kIdLocatorTranslator);
}

void reattach(vorx::IDirectory* folder, vorx::INode* file) {
    if (folder && file) {
        // The temporary Ref adopts the object returned by AddCopy and lets go of it at the end of
        // the statement, since the caller has no use for it.
        vorx::Ref<vorx::IFile>::adopt(folder->AddCopy(file));
    }
}

void setLabelIfChanged(wxWindow& window, const wxString& label) {
    if (window.GetLabel() != label) {
        window.SetLabel(label);
    }
}

void moveIfMoved(wxWindow& window, int x, int y) {
    if (window.GetPosition() != wxPoint(x, y)) {
        window.Move(x, y);
    }
}

// Looks in the current skin's folder first and then in the default one, and returns an empty icon
// when neither yields a loadable PNG. Folder and name are joined without a separator, so the
// folder must already end with one.
wxIcon skinIcon(CKelvadApp& app, const std::u16string& name) {
    for (const vanto::String& folder :
         {app.GetSkinImagesFolder(), app.GetDefaultSkinImagesFolder()}) {
        const std::string path =
            folder.toStdString() + vanto::String::copyOf(name.c_str()).toStdString();
        wxImage image;
        // An empty folder would turn the bare file name into a path relative to the working
        // directory. A file that exists but fails to load does not end the search; the next folder
        // is tried.
        if (!folder.toStdString().empty() && wxFileExists(path) &&
            image.LoadFile(path, wxBITMAP_TYPE_PNG)) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(image));
            return icon;
        }
    }
    return wxIcon();
}

namespace {

// The report names at most this many files, and the question this many missing ones.
constexpr std::size_t kMaxReportedNames = 5;
constexpr std::size_t kMaxListedMissing = 10;
constexpr std::size_t kMaxListedChanged = 30;

}  // namespace

wxString couldNotRead(const std::u16string& path) {
    wxString text =
        localized(u"CAddFilesAndDirsDlg.CouldNotReadFile", u"Could not read file'%FILEPATH%'");
    text.Replace("%FILEPATH%", toWx(path));
    return text;
}

// Without names the result is a general message if error is set and an empty string otherwise,
// while a single name gets the singular wording. With eight names the report lists the first five,
// then (...) and the eighth.
wxString unreadableReport(const std::vector<std::u16string>& names, bool error) {
    if (names.empty()) {
        return error ? localized(u"CAddFilesAndDirsDlg.Unexpected error",
                                 u"An unexpected error has occurred during adding the files.\n"
                                 u"Please Add some other ")
                     : wxString();
    }
    if (names.size() == 1) {
        return couldNotRead(names.front());
    }
    wxString text =
        localized(u"CAddFilesAndDirsDlg.CouldNotReadFiles", u"Could not read the following files:");
    for (std::size_t i = 0; i < names.size() && i < kMaxReportedNames; ++i) {
        text += "\n" + toWx(names[i]);
    }
    if (names.size() > kMaxReportedNames) {
        text += "\n(...)\n" + toWx(names.back());
    }
    return text;
}

wxString missingFilesQuestion(const std::vector<std::u16string>& names) {
    wxString items;
    for (std::size_t i = 0; i < names.size() && i < kMaxListedMissing; ++i) {
        items += toWx(names[i]) + "\n";
    }
    // The dots appear only when names were left out: ten names are listed in full, twelve give ten
    // lines and the dots.
    if (names.size() > kMaxListedMissing) {
        items += "...\n";
    }
    wxString text = localized(u"CAddFilesAndDirsDlg.FilesMissingOrBlocked",
                              u"One or more files are no longer available or blocked by another "
                              u"program:\n\n%MISSINGITEMS%\nThe resulting disc might not work "
                              u"properly.\n\nDo you really want to continue?");
    text.Replace("%MISSINGITEMS%", items);
    return text;
}

// Each line reads path, arrow, the name as shown, and the file system tree in brackets.
wxString changedNamesQuestion(const std::vector<SChangedName>& names) {
    wxString items;
    for (std::size_t i = 0; i < names.size() && i < kMaxListedChanged; ++i) {
        const SChangedName& changed = names[i];
        // The arrow is given as UTF-8 bytes and converted by FromUTF8, because a plain narrow
        // string would be read in the encoding of the current locale.
        items += toWx(changed.path) + wxString::FromUTF8(" \xE2\x86\x92 ") + toWx(changed.shown) +
                 " (" + toWx(changed.tree) + ")\n";
    }
    // With 35 names, 30 are listed and the last line counts the other 5. The comparison also keeps
    // the unsigned subtraction from wrapping around.
    if (names.size() > kMaxListedChanged) {
        wxString more = localized(u"CAddFilesAndDirsDlg.NamesChanged.More", u"and %COUNT% more");
        more.Replace("%COUNT%", wxString::Format("%zu", names.size() - kMaxListedChanged));
        items += more + "\n";
    }
    wxString text = localized(
        u"CAddFilesAndDirsDlg.NamesChanged",
        u"The file systems of the disc cannot keep these names and will show them so:\n\n"
        u"%CHANGEDITEMS%\nTo keep the names, rename them or choose the UDF file system.\n\n"
        u"Do you want to continue with the changed names?");
    text.Replace("%CHANGEDITEMS%", items);
    return text;
}

namespace {

// The width the missing files are shortened to, in pixels.
constexpr int kMissingPathWidth = 550;
// The question kind with Yes and No.
constexpr int kQuestionYesNo = 5;

}  // namespace

bool askBurnImage(CKelvadApp&) {
    CDontShowAgainDlgSmall dialog(
        nullptr, u"General", u"HandleBurnIso",
        localized16(u"CAddFilesAndDirsDlg.Imagefile.Detected.Title", u"Image file detected"),
        localized16(u"CAddFilesAndDirsDlg.Imagefile.Detected.Text",
                    u"You've added only an image file to the file list. Do you want to burn a "
                    u"disc from the image content instead of burning the image file to a data "
                    u"disc?"),
        kQuestionYesNo);
    return dialog.DoModalRemembered(false);
}

// Shortens a path by its drawn width, not by its number of characters. The text is measured on a
// screen DC in the default GUI font, so the result fits 550 pixels in that font only.
std::u16string compactForDisplay(const std::u16string& path) {
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return compactPathToWidth(path, kMissingPathWidth, [&dc](const std::u16string& text) {
        return dc.GetTextExtent(toWx(text)).x;
    });
}

// Types 1 and 25 share one topic, and a type without a case gives an empty string, which callers
// must expect.
wxString helpTopicOf(std::int32_t type) {
    switch (type) {
        case 1:
        case 25:
            return "#500";
        case 2:
            return "#60500";
        case 8:
            return "#50500";
        case 13:
            return "#61500";
        case 18:
            return "#140500";
        case 19:
            return "#130500";
        case 31:
            return "#62500";
        case 32:
            return "#190100";
        case 34:
            return "#200100";
        default:
            break;
    }
    return wxString();
}

}  // namespace datadisc
