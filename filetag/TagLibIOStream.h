#pragma once

#include <taglib/tfilestream.h>
#include <taglib/tiostream.h>

#include <memory>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace filetag::taglib {

// The stream TagLib's file objects read and write through: the local file of a URI, opened for
// reading and writing (TagLib falls back to reading alone when writing is refused). A URI that
// names no local file gives a stream that is not open, on which TagLib reads and writes
// nothing. An insert that makes the file grow moves the rest of the file in blocks of 1 MiB.
//
// The file itself is never written: the first change copies it to a sibling (the framework's
// file replacer makes it beside the file), TagLib goes on in the copy, and commit moves the copy
// over the file in one step. A stream destroyed without commit removes the copy, so a save that
// fails or a process that dies while it writes leaves the file as it was.
// Owned by the tag object; one thread at a time.
class CTagLibIOStream : public virtual TagLib::IOStream {
public:
    explicit CTagLibIOStream(const vanto::IURI& uri);
    ~CTagLibIOStream() override;
    CTagLibIOStream(const CTagLibIOStream&) = delete;
    CTagLibIOStream& operator=(const CTagLibIOStream&) = delete;

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0,
                unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    void clear() override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

    // Moves the changed copy over the file (synced first); nothing when nothing was changed.
    // Raises the replacer's errors.
    void commit();

private:
    // Switches to the copy before the first change; false (the change is refused) when no copy
    // can be made.
    bool divert();

    const vanto::P<vanto::IURI> m_uri;
    std::string m_path;  // the file name TagLib keeps a pointer to
    std::unique_ptr<TagLib::FileStream> m_file;
    vanto::P<vanto::IURI> m_sibling;  // the copy being changed, once there is one
    std::string m_siblingPath;
};

}  // namespace filetag::taglib
