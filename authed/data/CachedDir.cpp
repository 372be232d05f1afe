/*
 * Works from what a scan recorded: the age comes from the stored creation time, and remove deletes
 * by the stored path.
 */
#include "authed/data/CachedDir.h"

#include <exception>
#include <utility>

#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace authed {

CFilecacheManager::CCachedDir::CCachedDir(wxFileName folder, std::int64_t size, wxDateTime created)
    : m_folder(std::move(folder)), m_size(size), m_created(std::move(created)) {}

bool CFilecacheManager::CCachedDir::isOlderThanOneDay(const wxDateTime& now) const {
    // An invalid creation time does not count as old. GetDays drops the fraction, so 23 hours give
    // 0 and 24 give 1.
    return m_created.IsValid() && (now - m_created).GetDays() >= 1;
}

void CFilecacheManager::CCachedDir::remove() const {
    try {
        const wxString path = m_folder.GetPath();
        const vanto::P<vanto::IURI> uri =
            vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.utf8_string()));
        if (uri) {
            vanto::getSystem()->deleteNonEmptyFolder(*uri);
        }
    } catch (const std::exception&) {
        // A folder that cannot be deleted stays; the next scan finds it again.
    }
}

}  // namespace authed
