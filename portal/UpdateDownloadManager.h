#pragma once
// Files fetched from the update service: a multipart form post of the field "data" (the
// compact JSON of "filename" and "productnumber") to https://<UpdateHost>/download, answered
// by the file's bytes.

#include <map>
#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/URI.h"

namespace portal {

// Downloads go into a private folder of their own (made exclusively in the suite's temporary
// folder, open to the user only), each into a new file "zubdl_" + eight hex digits + the file
// name. Not locked: one caller at a time.
class CUpdateDownloadManager : public vanto::CObject {
public:
    ~CUpdateDownloadManager() override;

    // The local copy of the file: the one made before while it exists, else a new download.
    // Null when the host setting is empty, the transfer failed or the service answered other
    // than 200; the file of a failed download is removed.
    vanto::P<vanto::IURI> download(const vanto::String& productNumber,
                                   const vanto::String& fileName);
    // As download, with the detached signature fileName + ".sig" fetched beside it: a copy is
    // handed out only while it verifies against the key of the "PackageKey" setting, checked
    // on every call, also for a copy made before. A copy that fails is removed with its
    // signature and fetched once more; null when that fails too or no key is set.
    vanto::P<vanto::IURI> downloadVerified(const vanto::String& productNumber,
                                           const vanto::String& fileName);

private:
    vanto::P<vanto::IURI> fetch(const vanto::String& productNumber, const vanto::String& fileName);
    bool verifies(const vanto::IURI& file, const vanto::IURI& signature) const;
    void forget(const vanto::String& fileName);

    std::map<std::u16string, vanto::P<vanto::IURI>> m_downloads;
    vanto::P<vanto::IURI> m_folder;
};

}  // namespace portal
