#pragma once
// The enumeration control the backup hands the project library whenever the project walks its
// files (the archive run and the size estimate). File-system errors go to the control of the
// archive item cursor when one is installed (it asks the user); without one, or when it says
// so, the object is skipped. Every skipped object is remembered, so that a run that skipped
// any ends "with errors" and names them.

#include <mutex>
#include <string>
#include <vector>

#include "bckprj/Generator.h"

class CBackupURIEnumControl final : public bckprj::CBase, public bckprj::IURIEnumControl {
public:
    // The answers of onError, as the library reads them.
    static constexpr int kRetry = 0;
    static constexpr int kSkip = 1;

    // The control that decides about errors from now on; null: skip them.
    void SetErrorControl(vanto::P<bckprj::IURIEnumControl> control);

    vanto::P<bckprj::IURI> getScopeUri() override { return {}; }
    bool shouldDescend(const bckprj::IURI&) override { return true; }
    int onError(const bckprj::CFilesystemObjectException& error) override;

    // The URI texts of the objects skipped so far, in the order met, each once.
    std::vector<std::string> GetSkippedItems() const;
    void ClearSkippedItems();

private:
    mutable std::mutex m_lock;
    vanto::P<bckprj::IURIEnumControl> m_errorControl;
    std::vector<std::string> m_skipped;
};
