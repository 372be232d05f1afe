#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/Stream.h"

// The archive layer: interfaces for reading and writing archives of files. The zip classes of
// vanto::archive::zip implement them.
namespace vanto::archive {

// Every failure of an archive reader, writer, entry or entry stream. Title
// "vanto.archive.zip.exception".
class CArchiveException : public CException {
public:
    explicit CArchiveException(const String& message);
};

// One entry of an archive: a file (path without a trailing "/") or a folder.
class IArchiveFileObject : public virtual IFileObject {
public:
    // -1 when not known.
    virtual std::int64_t getCompressedSize() = 0;
    virtual String getComment() = 0;
};

// The stream of one entry's content.
class IArchiveInStream : public virtual IInStream {
public:
    virtual std::int64_t getCompressedSize() = 0;
};

// A read-only file system over a loaded archive.
class IArchiveFileSystem : public virtual IFileSystem {
public:
    virtual CMimeType getMimeType() = 0;
};

// Collects entries with their content and writes them as one archive.
class IArchiveWriter : public virtual IBase {
public:
    // Writes every collected entry; the entries stay collected. The target is neither flushed
    // nor closed.
    virtual void writeTo(IOutStream& out) = 0;
    // Writes to a new file (replacing an existing one) opened through the stream manager.
    virtual void writeTo(const IURI& target) = 0;
    virtual CMimeType getMimeType() = 0;
    // Stores content under the entry; an entry added before gets the new content.
    virtual void addEntry(const P<IArchiveFileObject>& entry, const P<IInStream>& content) = 0;
    // The content is opened for reading through the stream manager.
    virtual void addEntry(const P<IArchiveFileObject>& entry, const IURI& source) = 0;
    // An entry without content: a folder or an empty file.
    virtual void addEntry(const P<IArchiveFileObject>& entry) = 0;
};

// Reads an archive's directory and opens entry streams. The reader enumerates its entries
// (IArchiveFileObject) with one cursor of its own.
class IArchiveReader : public virtual IEnum {
public:
    // Reads the directory of the archive in source, which must be seekable; replaces what was
    // loaded before.
    virtual void load(const P<IInStream>& source) = 0;
    // Opens the URI for reading through the stream manager and loads it.
    virtual void load(const IURI& uri) = 0;
    virtual CMimeType getMimeType() = 0;
    // The URI of the loaded source; null when it has none.
    virtual P<IURI> getUri() = 0;
    // A new file system over this reader.
    virtual P<IArchiveFileSystem> getFileSystem() = 0;
    // The stream of the file entry whose path equals the URI's path (letter case counts);
    // null for a folder or when there is no such entry.
    virtual P<IArchiveInStream> createInStream(const IURI& entryUri) = 0;
};

}  // namespace vanto::archive
