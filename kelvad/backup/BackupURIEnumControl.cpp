/*
 * Passes file-system errors on to a replaceable control, or skips when there is none, and records
 * what was skipped; one mutex guards both the control and the record.
 */
#include "kelvad/backup/BackupURIEnumControl.h"

#include <algorithm>

void CBackupURIEnumControl::SetErrorControl(vanto::P<bckprj::IURIEnumControl> control) {
    const std::lock_guard guard(m_lock);
    m_errorControl = std::move(control);
}

int CBackupURIEnumControl::onError(const bckprj::CFilesystemObjectException& error) {
    vanto::P<bckprj::IURIEnumControl> control;
    {
        const std::lock_guard guard(m_lock);
        // The local reference keeps the control alive while it answers, even if SetErrorControl
        // replaces it meanwhile.
        control = m_errorControl;
    }
    // The question may wait for the user: no lock is held meanwhile.
    const int answer = control ? control->onError(error) : kSkip;
    if (answer == kSkip) {
        const vanto::P<bckprj::IURI> uri = error.getUri();
        std::string text = uri ? uri->toString() : std::string();
        const std::lock_guard guard(m_lock);
        // Errors without a URI share one empty entry.
        if (std::ranges::find(m_skipped, text) == m_skipped.end()) {
            m_skipped.push_back(std::move(text));
        }
    }
    return answer;
}

std::vector<std::string> CBackupURIEnumControl::GetSkippedItems() const {
    const std::lock_guard guard(m_lock);
    return m_skipped;
}

void CBackupURIEnumControl::ClearSkippedItems() {
    const std::lock_guard guard(m_lock);
    m_skipped.clear();
}
