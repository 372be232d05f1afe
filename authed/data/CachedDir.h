#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/filename.h>

#include "authed/data/FilecacheManager.h"
#include "vanto/core/Object.h"

namespace authed {

// One folder of the file cache as a scan found it.
class CFilecacheManager::CCachedDir : public vanto::CObject {
public:
    CCachedDir(wxFileName folder, std::int64_t size, wxDateTime created);

    const wxFileName& getFolder() const { return m_folder; }
    // The total size of the folder's contents when it was scanned; 0 when it could not be had.
    std::int64_t getSize() const { return m_size; }
    const wxDateTime& getCreated() const { return m_created; }

    // Whether one whole day or more lies between its creation and now.
    bool isOlderThanOneDay(const wxDateTime& now = wxDateTime::UNow()) const;
    // Deletes the folder with everything in it; a folder that is gone already, or that cannot
    // be deleted, is left quietly.
    void remove() const;

private:
    wxFileName m_folder;
    std::int64_t m_size;
    wxDateTime m_created;
};

}  // namespace authed
