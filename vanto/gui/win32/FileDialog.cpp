#include "vanto/gui/win32/FileDialog.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/thread.h>

#include "vanto/core/Cast.h"
#include "vanto/core/IString.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

P<IURI> emptyUri() {
    return newObject<CURI>();
}

P<IURI> uriOrEmpty(IURI* uri) {
    return uri ? P<IURI>(uri) : emptyUri();
}

String localPathOf(IURI* uri) {
    if (uri == nullptr || uri->isEmpty()) {
        return String(u"");
    }
    return getSystem()->getLocalPath(*uri, false);
}

String patternsOf(IFileDialogFilter& filter) {
    String joined(u"");
    const P<IEnum> patterns = filter.getPatterns();
    bool first = true;
    while (patterns && patterns->hasMore()) {
        const P<IBase> pattern = patterns->next();
        auto* const text = interfaceCast<IString>(pattern.get());
        if (text == nullptr) {
            continue;
        }
        if (!first) {
            joined += u";";
        }
        joined += String(text);
        first = false;
    }
    return joined;
}

}  // namespace

String fileDialogWildcardOf(const IArray& filters) {
    String wildcard(u"");
    for (std::int32_t i = 0; i < filters.getCount(); ++i) {
        auto* const filter = interfaceCast<IFileDialogFilter>(filters.get(i));
        if (filter == nullptr) {
            continue;
        }
        if (!wildcard.isEmpty()) {
            wildcard += u"|";
        }
        wildcard += filter->getDescription();
        wildcard += u"|";
        wildcard += patternsOf(*filter);
    }
    return wildcard;
}

long fileDialogStyleOf(std::int32_t mode, std::int32_t options) {
    long style = 0;
    if (mode == kFileDialogSave) {
        style |= wxFD_SAVE;
        if ((options & kFileDialogNoOverwritePrompt) == 0) {
            style |= wxFD_OVERWRITE_PROMPT;
        }
    } else {
        style |= wxFD_OPEN;
        if ((options & kFileDialogMultipleChoice) != 0) {
            style |= wxFD_MULTIPLE;
        }
    }
    return style;
}

std::string chosenFilePath(std::int32_t mode, const std::string& path,
                           const std::string& defaultExtension) {
    if (mode != kFileDialogSave || defaultExtension.empty()) {
        return path;
    }
    const std::size_t nameStart = path.rfind('/');
    const std::size_t dot = path.find('.', nameStart == std::string::npos ? 0 : nameStart + 1);
    return dot == std::string::npos ? path + defaultExtension : path;
}

CFileDialog::CFileDialog(std::int32_t mode, std::int32_t options, IURI* file,
                         const String& defaultExtension, IURI* folder)
    : m_mode(mode),
      m_options(options),
      m_filters(CArray::create(kArrayStep)),
      m_defaultExtension(defaultExtension.isNull() ? String(u"") : defaultExtension),
      m_folder(uriOrEmpty(folder)),
      m_file(uriOrEmpty(file)),
      m_files(CArray::create(kArrayStep)) {}

void CFileDialog::addFilter(IFileDialogFilter* filter) {
    m_filters->add(filter);
}

void CFileDialog::insertFilter(std::int32_t index, IFileDialogFilter* filter) {
    m_filters->insert(index, filter);
}

bool CFileDialog::removeFilter(IFileDialogFilter* filter) {
    return m_filters->remove(filter);
}

void CFileDialog::removeFilterAt(std::int32_t index) {
    m_filters->removeAt(index);
}

void CFileDialog::removeAllFilters() {
    m_filters->clear();
}

std::int32_t CFileDialog::getFilterCount() const {
    return m_filters->getCount();
}

P<IFileDialogFilter> CFileDialog::getFilter(std::int32_t index) const {
    return P<IFileDialogFilter>(interfaceCast<IFileDialogFilter>(m_filters->get(index)));
}

P<IEnum> CFileDialog::getFilters() const {
    return m_filters->createEnum();
}

void CFileDialog::setFolder(IURI* folder) {
    m_folder = uriOrEmpty(folder);
}

P<IURI> CFileDialog::getFolder() const {
    return m_folder;
}

void CFileDialog::setFile(IURI* file) {
    m_file = uriOrEmpty(file);
}

P<IURI> CFileDialog::getFile() const {
    return m_file;
}

bool CFileDialog::show() {
    if (wxTheApp == nullptr || !wxIsMainThread()) {
        return false;
    }
    // The proposed file decides the folder the dialog opens in when it names one; the
    // dialog's folder otherwise. Paths of any length are handed over whole.
    const wxFileName proposed(toWxString(localPathOf(m_file.get())));
    wxString folder = proposed.GetPath();
    if (folder.empty()) {
        folder = toWxString(localPathOf(m_folder.get()));
    }
    const bool withFilters = m_filters->getCount() > 0;
    wxFileDialog dialog(m_owner.nativeWindow(), wxFileSelectorPromptStr, folder,
                        proposed.GetFullName(),
                        withFilters ? toWxString(fileDialogWildcardOf(*m_filters)) : wxString(),
                        fileDialogStyleOf(m_mode, m_options));
    if (withFilters && m_filterIndex >= 0 && m_filterIndex < m_filters->getCount()) {
        dialog.SetFilterIndex(m_filterIndex);
    }
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }

    wxArrayString paths;
    if ((m_options & kFileDialogMultipleChoice) != 0 && m_mode != kFileDialogSave) {
        dialog.GetPaths(paths);
    } else {
        paths.Add(dialog.GetPath());
    }
    if (paths.empty() || paths[0].empty()) {
        return false;
    }
    m_filterIndex = withFilters ? dialog.GetFilterIndex() : -1;

    const P<ISystem> system = getSystem();
    const std::string extension = m_defaultExtension.toStdString();
    m_files->clear();
    for (const wxString& path : paths) {
        const std::string chosen = chosenFilePath(m_mode, path.utf8_string(), extension);
        m_files->add(system->getUriFromPath(String::fromUTF8Bytes(std::string_view(chosen))).get());
    }
    wxString directory = wxFileName(paths[0]).GetPath();
    if (!directory.EndsWith(wxT("/"))) {
        directory += wxT("/");
    }
    m_folder = system->getUriFromPath(fromWxString(directory));
    m_file = P<IURI>(interfaceCast<IURI>(m_files->get(0)));
    return true;
}

}  // namespace vanto::gui::win32
