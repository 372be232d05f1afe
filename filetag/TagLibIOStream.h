#pragma once

#include <taglib/tfilestream.h>
#include <taglib/tiostream.h>

#include "vanto/core/IURI.h"

namespace filetag::taglib {

// The stream TagLib's file objects read and write through: the local file of a URI, opened for
// reading and writing (TagLib falls back to reading alone when writing is refused). A URI that
// names no local file gives a stream that is not open, on which TagLib reads and writes
// nothing. An insert that makes the file grow moves the rest of the file in blocks of 1 MiB.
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

private:
    std::string m_path;  // the file name TagLib keeps a pointer to
    TagLib::FileStream m_file;
};

}  // namespace filetag::taglib
