/*
 * Turns the callbacks of an extraction into a status window with one percentage over all files.
 * setFileCount starts the count afresh, startFile opens each file, and onBytes moves the bar and
 * lets update pump pending GUI events. update copies the dialog's cancel signal into m_cancelled,
 * which onBytes and cancelled report. After close, m_statusDialog is null and the methods go on
 * without a window.
 */
#include "isobrowser/ProgressDialog.h"

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <limits>

#include "common/dialog/wx/StatusDialog.h"
#include "vanto/gui/DpiScaling.h"
#include "wxutil/WxText.h"

namespace isobrowser {

namespace {

wxString localisedText(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

wxString wxTextOf(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

}  // namespace

CProgressDialog::CProgressDialog(wxWindow* parent) : m_parent(parent) {
    m_statusDialog = new common::dialog::wx::CStatusDialog(parent, true, true);
    // At 144 DPI this gives 675.
    const int width = static_cast<int>(vanto::gui::getScreenDpi() * 450 / 96);
    if (wxSizer* sizer = m_statusDialog->GetSizer()) {
        sizer->SetMinSize(wxSize(width, -1));
        m_statusDialog->Fit();
    } else {
        m_statusDialog->SetMinSize(wxSize(width, -1));
    }
    // A height of -1 keeps the height that the window has.
    m_statusDialog->SetSize(std::max(m_statusDialog->GetSize().GetWidth(), width), -1);
    m_statusDialog->CentreOnParent(wxBOTH);
}

CProgressDialog::~CProgressDialog() {
    close();
}

void CProgressDialog::setFileCount(std::int64_t count) {
    m_fileCount = count;
    // startFile increments first, so the first file gets index 0.
    m_fileIndex = -1;
    m_lastPercent = -1;
    if (m_statusDialog) {
        m_statusDialog->getGauge()->SetRange(100);
        m_statusDialog->getGauge()->SetValue(0);
        m_statusDialog->getGauge()->Show();
    }
}

void CProgressDialog::show() {
    if (m_statusDialog) {
        m_statusDialog->Show();
    }
    update();
}

void CProgressDialog::setText(const vanto::String& text) {
    if (m_statusDialog) {
        m_statusDialog->setText(wxutil::toWxString(text));
    }
    update();
}

void CProgressDialog::startFile(std::int64_t size) {
    ++m_fileIndex;
    m_fileSize = size;
    m_writtenInFile = 0;
}

bool CProgressDialog::onBytes(std::int32_t count) {
    m_writtenInFile += count;
    // An empty file counts as complete, which also avoids dividing by zero. With 2 files and the
    // second half written, inFile is 50 and percent is (50 + 100) / 2 = 75.
    const double inFile = m_fileSize <= 0 ? 100.0
                                          : static_cast<double>(m_writtenInFile) /
                                                static_cast<double>(m_fileSize) * 100;
    const int percent = m_fileCount <= 0
                            ? 0
                            : static_cast<int>((inFile + static_cast<double>(m_fileIndex) * 100) /
                                               static_cast<double>(m_fileCount));
    // Events are pumped only when the whole percent changes, not for every block written.
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (m_statusDialog) {
            m_statusDialog->getGauge()->SetValue(std::clamp(percent, 0, 100));
        }
        update();
    }
    return !m_cancelled;
}

void CProgressDialog::update() {
    if (m_statusDialog && m_statusDialog->getCancelSignal()) {
        m_cancelled = m_statusDialog->getCancelSignal()->isSet();
    }
    if (wxTheApp) {
        // Handlers run inside this loop. The signal was read before it, so a Cancel pressed here
        // reaches m_cancelled at the next update.
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
        }
    }
}

void CProgressDialog::close() {
    if (m_statusDialog) {
        m_statusDialog->Hide();
        m_statusDialog->Destroy();
        // Clearing the pointer makes a second close, such as the destructor's, do nothing.
        m_statusDialog = nullptr;
    }
}

void CProgressDialog::beginFile(const std::u16string& name, std::int64_t length) {
    setText(vanto::String::copyOf(name.c_str()));
    startFile(length);
    // No bytes will follow for an empty file, so its share of the bar is added here.
    if (length == 0) {
        onBytes(0);
    }
}

void CProgressDialog::written(std::int64_t bytes) {
    // onBytes takes 32 bits, so larger counts are split: 3000000000 becomes 2147483647 and
    // 852516353.
    while (bytes > 0) {
        const auto step = static_cast<std::int32_t>(
            std::min<std::int64_t>(bytes, std::numeric_limits<std::int32_t>::max()));
        onBytes(step);
        bytes -= step;
    }
}

bool CProgressDialog::cancelled() {
    update();
    return m_cancelled;
}

IExtractionFeedback::Replace CProgressDialog::askReplace(const std::filesystem::path&) {
    wxMessageDialog question(
        m_parent,
        localisedText(u"isobrowser.dialog.main.file_exists.text",
                      u"There is already a file with the same name. Would you like to replace "
                      u"the file?"),
        localisedText(u"isobrowser.dialog.main.file_exists.title", u"Extract File"),
        wxYES_NO | wxCANCEL | wxICON_QUESTION);
    switch (question.ShowModal()) {
        case wxID_YES:
            return Replace::yes;
        case wxID_NO:
            return Replace::no;
        // Any answer but Yes or No stops the extraction.
        default:
            return Replace::cancel;
    }
}

void CProgressDialog::error(const std::u16string& text) {
    // The text is passed as an argument, so a percent sign in a file name is not read as a format.
    wxLogError("%s", wxTextOf(text));
}

}  // namespace isobrowser
