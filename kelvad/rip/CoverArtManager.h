#pragma once
// The cover-art cache: turns the address of a cover picture into a local file, downloading it
// once per run into the cache folder ($XDG_CACHE_HOME/tarnwell/coverart/), which the program
// empties when it ends.

#include <filesystem>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

// The cache folder of the user's covers, ending with "/".
std::filesystem::path coverArtCacheFolder();

// The file name under which a cover address is cached: 32 hex digits of the address's SHA-256,
// then the extension of the address's file name, lowered, when it is a plain one (one to five
// letters or digits), so that two addresses never share a file and no part of the address
// reaches the path.
std::string coverArtFileName(const vanto::IURI& imageUrl);

// Each thread uses its own manager; managers share only the folder on disk. A file of the
// folder is complete: a download goes to a temporary file of its own that is renamed to the
// cache name only when the transfer ended with status 200. Errors go to the run report.
class CCoverArtManager : public vanto::CObject {
public:
    // The folder is coverArtCacheFolder() unless another is given; it is made when needed.
    explicit CCoverArtManager(std::filesystem::path folder = coverArtCacheFolder());

    // The local file of the cover (a "file" URI), downloaded when it is not cached yet; empty
    // on failure (reported). Blocking; any thread.
    vanto::P<vanto::IURI> getCoverArt(const vanto::IURI& imageUrl);
    // The cached file of the cover when there is one, else empty.
    vanto::P<vanto::IURI> findCachedCover(const vanto::IURI& imageUrl) const;
    // Deletes the cache folder with everything in it when it is an absolute folder named
    // "coverart" (a link of that name is removed, not followed); raises nothing.
    void clearCache() noexcept;

    const std::filesystem::path& getCoverArtFolder() const { return m_folder; }

private:
    std::filesystem::path cachePath(const vanto::IURI& imageUrl) const;

    std::filesystem::path m_folder;
};

vanto::P<CCoverArtManager> newCoverArtManager();
