#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"
#include "vanto/data/ZipFileObject.h"

namespace vanto::archive::zip {

// Reads zip archives (zip64 included) from seekable streams. Entries get URIs of the scheme
// "zipfile": the path is "/" and the entry's name, the query "offset=" and the place of the
// entry's directory record, the fragment the text of the archive's URI, as in
// zipfile:/img/a.png?offset=1234#file:///x/skin.zip. Only the directory is kept in memory;
// entry data is read when an entry stream asks for it. Entries are indexed by path when they
// are loaded, so finding one does not walk the others.
//
// The reader enumerates its entries with one cursor of its own (the zip file system walks the
// same cursor). Not locked: one thread at a time.
class CZipReader : public CObject, public IArchiveReader {
public:
    CZipReader();
    ~CZipReader() override;
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // Raises CArchiveException "Error loading zip" for a source that is not a zip archive or
    // cannot seek, and "Error getting information of the current file" for a damaged
    // directory; errors of the source stream pass through. The entries read before an error
    // stay. Stored and deflated entries can be read; the others are listed, and opening them
    // raises the error of createInStream.
    void load(const P<IInStream>& source) override;
    // The stream manager's errors pass through; CArchiveException "Error creating stream for
    // uri: '%s)" when it gives no stream.
    void load(const IURI& uri) override;
    CMimeType getMimeType() override;
    P<IURI> getUri() override;
    P<IArchiveFileSystem> getFileSystem() override;
    // Raises CArchiveException "Error locating file in zip archive" or "Error creating
    // stream from entry" (see CZipInStream); empty for a folder or a path no entry has.
    P<IArchiveInStream> createInStream(const IURI& entryUri) override;

    // The first entry whose URI path is path exactly (letter case counts), or empty.
    P<CZipFileObject> findEntry(const String& path) const;

    // The enumeration of the entries (IArchiveFileObject objects) in directory order.
    bool hasMore() const override;
    std::int32_t getCount() const override;
    PC<IBase> nextConst() override;
    void reset() override;
    P<IBase> next() override;

private:
    void readEntries(ISeekableInStream& source);

    P<ISeekableInStream> m_source;
    std::int64_t m_sourceSize = 0;
    std::int32_t m_cursor = -1;
    P<IArray> m_entries;
    // Entry path (UTF-8) to its place in m_entries.
    std::unordered_map<std::string, std::int32_t> m_index;
    std::int32_t m_entryCount = 0;
    std::int32_t m_commentSize = 0;
};

}  // namespace vanto::archive::zip
