/*
 * Turns a typed name and a folder into one target URI, and lets the user save there only after
 * checking the place and asking before an overwrite. OK and Enter both lead to save, which opens a
 * typed folder or builds the target with saveTarget, tests it and passes on to the base dialog's
 * acceptSelection. The target is not stored: getSelectedUris works it out again from the controls,
 * so they must still hold their values then. A proposed name and folder are remembered beside the
 * field, so the name can return when the user comes back to that folder.
 */
#include "common/dialog/wx/FileFoldersCtrlSaveDialog.h"

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "common/components/wx/FolderLocation.h"
#include "common/dialog/wx/FileFilterTexts.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/ShellNamespace.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// Prefix of the text keys in this dialog: title is looked up as
// common.components.wx.CFilesFoldersListSaveDialog.title.
constexpr const char16_t* kKeys = u"common.components.wx.CFilesFoldersListSaveDialog.";

wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, String(kKeys) + key, String(english));
    return text;
}

bool endsWithSlash(const String& text) {
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    return !units.empty() && units.back() == u'/';
}

// Whether a file can be made in the local folder: made, closed and deleted again at once.
bool canCreateFile(const String& path) {
    const std::string native = path.toUTF8().toStdString();
    // O_EXCL makes the call fail if the file exists. An existing file is therefore never opened,
    // and the unlink below removes just the empty file made here.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(native.c_str());
    return true;
}

// The local path of a folder, with its final "/"; empty for a folder of no local place.
std::u16string folderPathOf(const IURI& folder) {
    // A clone stands in for a folder that needs no conversion; a shellid folder is replaced by its
    // file URI, and a failed conversion counts as no local place.
    P<IURI> local = folder.clone();
    if (folder.isScheme(String("shellid"))) {
        try {
            local = vanto::win32::toFileUri(folder);
        } catch (const vanto::CException&) {
            return {};
        }
    }
    if (!local || !vanto::isFileScheme(*local)) {
        return {};
    }
    std::u16string path = vanto::nativePathOfURI(*local, false).toStdU16String();
    // The added slash makes two spellings of one folder compare equal: /home/me and /home/me/ both
    // give /home/me/.
    if (!path.empty() && path.back() != u'/') {
        path += u'/';
    }
    return path;
}

}  // namespace

CFileFoldersCtrlSaveDialog::CFileFoldersCtrlSaveDialog(
    wxWindow* parent, P<vanto::gui::IBaseSkinProvider> skinProvider)
    : CFileFoldersCtrlDialog(parent, kOpenFoldersOnOk, std::move(skinProvider), wxLC_SINGLE_SEL) {
    SetTitle(lookup(u"title", u"Save..."));
    m_okButton->SetLabel(lookup(u"savebutton", u"Save"));
    // A name the user types replaces the proposed one for good.
    m_fileNameField->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        m_proposedName = String(u"");
        event.Skip();
    });
    Layout();
}

CFileFoldersCtrlSaveDialog::~CFileFoldersCtrlSaveDialog() = default;

P<vanto::IArray> CFileFoldersCtrlSaveDialog::getSelectedUris() {
    P<vanto::IArray> result = vanto::CArray::create(10);
    // Without a valid target the array is empty, not null.
    if (const P<IURI> target = saveTarget(); target) {
        result->add(target.get());
    }
    return result;
}

String CFileFoldersCtrlSaveDialog::defaultExtension() const {
    const int index = m_filterChoice->GetSelection();
    const auto& filters = getFilters();
    // Having no filter chosen, or an index beyond the list, gives null, which saveTarget takes as
    // nothing to append.
    if (index == wxNOT_FOUND || index < 0 || static_cast<std::size_t>(index) >= filters.size()) {
        return String(vanto::null);
    }
    const auto& extensions = filters[static_cast<std::size_t>(index)]->extensions;
    // The first extension of the chosen filter is the default. A filter that starts with .*
    // accepts any name and so has none.
    if (extensions.empty() || extensions.front() == String(".*")) {
        return String(vanto::null);
    }
    return extensions.front();
}

bool CFileFoldersCtrlSaveDialog::isKnownExtension(const String& extension) const {
    if (extension.isNull() || extension.isEmpty()) {
        return false;
    }
    // All filters count, not just the chosen one, so a name with an extension from another filter
    // keeps it.
    for (const auto& filter : getFilters()) {
        for (const String& known : filter->extensions) {
            if (sameExtension(known, extension)) {
                return true;
            }
        }
    }
    return false;
}

P<IURI> CFileFoldersCtrlSaveDialog::saveTarget() {
    String name = wxutil::fromWxString(m_fileNameField->GetValue());
    P<IURI> folder;
    if (components::wx::isFullTypedPath(name)) {
        // A typed path from the root or the home folder names its own folder.
        const std::u16string path = components::wx::expandHomeFolder(name).toStdU16String();
        // The last slash divides the path: /home/me/report gives the folder /home/me/, with its
        // slash, and the name report.
        const std::size_t slash = path.rfind(u'/');
        const std::u16string folderPath = path.substr(0, slash + 1);
        const std::u16string fileName = path.substr(slash + 1);
        name = String(fileName.data(), static_cast<std::int32_t>(fileName.size()));
        folder = vanto::uriOfNativePath(
            String(folderPath.data(), static_cast<std::int32_t>(folderPath.size())));
    } else {
        folder = getTreeSelection();
    }
    if (!folder || folder->isEmpty()) {
        return nullptr;
    }
    // The target needs a real path to append a name to, so a shellid folder is converted. If it
    // has no file URI there is no target, and save shows its message.
    if (folder->isScheme(String("shellid"))) {
        try {
            folder = vanto::win32::toFileUri(*folder);
        } catch (const vanto::CException&) {
            return nullptr;
        }
        if (!folder) {
            return nullptr;
        }
    }
    if (name.isEmpty()) {
        return nullptr;
    }
    const String extension = lastExtension(name);
    // An unknown ending is taken as part of the name. With .txt as the default and no filter for
    // .v2, report.v2 becomes report.v2.txt, while report.txt stays as it is.
    if (extension.isEmpty() || !isKnownExtension(extension)) {
        if (const String extra = defaultExtension(); !extra.isNull()) {
            name += extra;
        }
    }
    // The name must come back unchanged, otherwise the target is refused rather than quietly
    // renamed. The test follows the extension step, so it covers the complete name.
    if (!(vanto::getSystem()->makeValidFileName(name, String(u"")) == name)) {
        return nullptr;
    }
    String path = folder->hasPath() ? folder->getPath() : String(u"");
    if (!endsWithSlash(path)) {
        path += u"/";
    }
    path += name;
    P<IURI> target;
    // Scheme, host, port and the rest are taken over from the folder, so a target outside the
    // local file system stays in the same place. Parts the folder lacks are passed as null, not as
    // empty text.
    vanto::newURIFromParts(target, folder->getScheme(), path,
                           folder->hasHost() ? folder->getHost() : String(vanto::null),
                           folder->hasPort() ? folder->getPortText() : String(vanto::null),
                           folder->hasUserInfo() ? folder->getUserInfo() : String(vanto::null),
                           folder->hasQuery() ? folder->getQuery() : String(vanto::null),
                           folder->hasFragment() ? folder->getFragment() : String(vanto::null));
    return target;
}

void CFileFoldersCtrlSaveDialog::proposeTarget(P<IURI> folder, const String& name) {
    // Both values are stored before showUri, because selecting the folder can lead to
    // onFolderSelected, which reads them. The field is filled last, since that same method empties
    // it.
    m_proposedFolder = std::move(folder);
    m_proposedName = name;
    if (m_proposedFolder) {
        showUri(m_proposedFolder);
    }
    m_fileNameField->ChangeValue(wxutil::toWxString(name));
}

void CFileFoldersCtrlSaveDialog::onFolderSelected(P<IURI> folder) {
    // The base method empties the field, so it has to run before the proposed name is put back.
    CFileFoldersCtrlDialog::onFolderSelected(folder);
    if (!folder || !m_proposedFolder || m_proposedName.isEmpty()) {
        return;
    }
    const std::u16string shown = folderPathOf(*folder);
    // Folders without a local path all give an empty string. The first test keeps two of those
    // from passing as the same folder.
    if (!shown.empty() && shown == folderPathOf(*m_proposedFolder)) {
        m_fileNameField->ChangeValue(wxutil::toWxString(m_proposedName));
    }
}

void CFileFoldersCtrlSaveDialog::refuse(const char16_t* captionKey, const char16_t* caption,
                                        const char16_t* messageKey, const char16_t* message) {
    showMessageBox(lookup(messageKey, message), lookup(captionKey, caption), wxOK | wxICON_ERROR);
}

void CFileFoldersCtrlSaveDialog::onOk(wxCommandEvent& /*event*/) {
    save();
}

void CFileFoldersCtrlSaveDialog::save() {
    // A typed path of a folder that exists opens it: the name is typed there next.
    const String typed = wxutil::fromWxString(m_fileNameField->GetValue());
    if (components::wx::isFullTypedPath(typed)) {
        if (const P<IURI> location = components::wx::parseLocation(typed);
            location && vanto::getSystem()->folderExists(*location)) {
            showUri(components::wx::toFolderUri(*location));
            // The field is emptied so that the folder's path is not taken for a file name by the
            // next OK.
            m_fileNameField->ChangeValue(wxEmptyString);
            return;
        }
    }
    const P<IURI> target = saveTarget();
    if (!target) {
        refuse(u"nofileselected.caption", u"Please enter a filename", u"nofileselected.message",
               u"You have to enter a valid filename.");
        return;
    }
    const P<vanto::ISystem>& system = vanto::getSystem();
    // The write tests are for new local files only. An existing file goes straight to the
    // overwrite question, and targets of other schemes are not probed.
    if (target->isScheme(String("file")) && !system->fileExists(*target)) {
        const P<IURI> folder = target->getFolderURI();
        if (!folder || !vanto::win32::isLocalFolderWritable(*folder)) {
            refuse(u"dirNotWriteable.caption", u"Folder not writeable", u"dirNotWriteable.message",
                   u"You can't save files in the selected folder! Please select another location "
                   u"and try again.");
            return;
        }
        // The trial file is deleted again at once, so the fileExists test below does not mistake
        // it for a file of the user's.
        if (!canCreateFile(vanto::nativePathOfURI(*target, false))) {
            refuse(u"CouldNotCreate.caption", u"Can't create file", u"CouldNotCreate.message",
                   u"Can't create the file in the selected folder! Please select another "
                   u"location and try again.");
            return;
        }
    }
    if (system->fileExists(*target)) {
        const int answer = showMessageBox(
            lookup(u"fileexist.message", u"File does alreay exist. Do you want to overwrite it?"),
            lookup(u"fileexist.caption", u"File already exists"), wxYES_NO | wxICON_EXCLAMATION);
        // Any answer but yes returns with the dialog open and the name still in the field.
        if (answer != wxID_YES) {
            return;
        }
    }
    acceptSelection();
}

void CFileFoldersCtrlSaveDialog::onFileNameEnter(wxCommandEvent& /*event*/) {
    // A typed folder is opened (the tree's selection empties the field), not saved to.
    if (const P<IURI> shown = enterFileName(); shown && endsWithSlash(shown->getPath())) {
        return;
    }
    // The field is read again because enterFileName may have changed it through the folder's
    // selection. A pattern has already been applied as a filter and must not become a file name.
    const wxString typed = m_fileNameField->GetValue();
    if (!typed.empty() && !typed.StartsWith(wxASCII_STR("*."))) {
        save();
    }
}

}  // namespace common::dialog::wx
