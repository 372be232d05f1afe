#include "kelvad/datadisc/AddFilesAndDirsTexts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/DiscNodes.h"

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

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

std::u16string allFilesFilter() {
    return localized16(u"Global.Ext.AllFilesAndDirectories", u"Files and Folders") + u"|*.*||";
}

std::u16string volumeLabel(vorx::IVolume& volume) {
    const auto label = vorx::Ref<vorx::IString>::adopt(volume.GetLabel());
    return label && label->GetWideText() ? std::u16string(label->GetWideText()) : std::u16string();
}

std::u16string driveTextOf(vorx::IDrive& drive) {
    std::array<std::uint8_t, vorx::driveinfo::kSize> record{};
    if (!drive.GetInfo(record.data(), static_cast<std::uint32_t>(record.size()))) {
        return {};
    }
    const char* const text = reinterpret_cast<const char*>(record.data() + vorx::driveinfo::kPath);
    const std::size_t length = strnlen(text, vorx::driveinfo::kPathField);
    return vanto::String::fromUTF8Bytes(std::string(text, length)).toStdU16String();
}

void sortEntries(std::vector<vorx::Ref<vorx::INode>>& entries) {
    std::vector<std::pair<std::u16string, bool>> keys;
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const vorx::Ref<vorx::INode>& a, const vorx::Ref<vorx::INode>& b) {
            const bool folderA = isDirectory(a.get());
            const bool folderB = isDirectory(b.get());
            if (folderA != folderB) {
                return folderA;
            }
            const std::u16string nameA =
                vanto::String::copyOf(nodeName(a.get()).c_str()).toLowerCase().toStdU16String();
            const std::u16string nameB =
                vanto::String::copyOf(nodeName(b.get()).c_str()).toLowerCase().toStdU16String();
            return nameA < nameB;
        });
}

vorx::Ref<vorx::ILocatorTranslator> translatorOf(vorx::IInterface* settings) {
    return vorx::query<vorx::ILocatorTranslator>(settings, vorx::kIdLocatorTranslator);
}

void reattach(vorx::IDirectory* folder, vorx::INode* file) {
    if (folder && file) {
        vorx::Ref<vorx::IFile>::adopt(folder->AddCopy(file));
    }
}

}  // namespace datadisc

#include <ctime>

#include <wx/artprov.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>

namespace datadisc {

namespace {

// Seconds between 1601-01-01 and 1970-01-01, and nanoseconds per second.
constexpr std::int64_t kSecondsFrom1601 = 11644473600;
constexpr std::uint64_t kNanoseconds = 1000000000;

}  // namespace

std::u16string sizeText(std::uint64_t bytes) {
    static const char16_t* const kUnits[] = {u"bytes", u"KB", u"MB", u"GB", u"TB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
        value /= 1024.0;
        ++unit;
    }
    const wxString text = unit == 0
                              ? wxString::Format("%llu ", static_cast<unsigned long long>(bytes))
                              : wxString::Format("%.1f ", value);
    return fromWx(text) + kUnits[unit];
}

namespace {

std::u16string dateText(const vorx::SNodeTime& time) {
    if (time.utcTime == 0) {
        return {};
    }
    const std::time_t seconds = static_cast<std::time_t>(
        static_cast<std::int64_t>(time.utcTime / kNanoseconds) - kSecondsFrom1601);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%x %H:%M", &local);
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

}  // namespace

wxIcon skinIcon(CKelvadApp& app, const std::u16string& name) {
    for (const vanto::String& folder :
         {app.GetSkinImagesFolder(), app.GetDefaultSkinImagesFolder()}) {
        const std::string path =
            folder.toStdString() + vanto::String::copyOf(name.c_str()).toStdString();
        wxImage image;
        if (!folder.toStdString().empty() && wxFileExists(path) &&
            image.LoadFile(path, wxBITMAP_TYPE_PNG)) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(image));
            return icon;
        }
    }
    return wxIcon();
}

std::u16string rowText(vorx::INode* node, int column, const std::u16string& embedBase,
                       bool convertingMode) {
    switch (column) {
        case 0:
            return nodeName(node);
        case 1:
            return node ? sizeText(node->GetTotalSize()) : std::u16string();
        case 2:
            return node ? dateText(node->GetDate(vorx::kDateModified)) : std::u16string();
        case 3:
            return isDirectory(node) ? localized16(u"Global.FileFolder", u"File folder")
                                     : fileExtension(nodeName(node));
        case 4:
            return isDirectory(node) ? std::u16string()
                                     : plainPath(nodeSourcePath(node, embedBase));
        default:
            break;
    }
    (void)convertingMode;
    return {};
}

int rowImage(vorx::INode* node) {
    return isDirectory(node) ? 0 : 1;
}

wxImageList* listImages() {
    static wxImageList* const images = [] {
        auto* const list = new wxImageList(16, 16, true, 2);
        list->Add(wxArtProvider::GetIcon(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
        list->Add(wxArtProvider::GetIcon(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
        return list;
    }();
    return images;
}

}  // namespace datadisc

namespace datadisc {

namespace {

// The report names at most this many files, and the question this many missing ones.
constexpr std::size_t kMaxReportedNames = 5;
constexpr std::size_t kMaxListedMissing = 10;

}  // namespace

wxString couldNotRead(const std::u16string& path) {
    wxString text =
        localized(u"CAddFilesAndDirsDlg.CouldNotReadFile", u"Could not read file'%FILEPATH%'");
    text.Replace("%FILEPATH%", toWx(path));
    return text;
}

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

}  // namespace datadisc

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/util/PathText.h"

namespace datadisc {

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

std::u16string compactForDisplay(const std::u16string& path) {
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return compactPathToWidth(path, kMissingPathWidth, [&dc](const std::u16string& text) {
        return dc.GetTextExtent(toWx(text)).x;
    });
}

}  // namespace datadisc

namespace datadisc {

bool confirmRemove(CKelvadApp& app, wxWindow*) {
    wxString text = localized(u"CConfirmDeleteDlg.Text",
                              u"Are you sure that you want to delete the selected %ITEMS%?");
    text.Replace("%ITEMS%", localized(u"CAddFilesAndDirsDlg.Entries", u"entries"));
    return app.ShowMessageNoCaption(text, 0x24) == CKelvadApp::kIdYes;
}

}  // namespace datadisc
