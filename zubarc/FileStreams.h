#pragma once
// Streams over local files (POSIX descriptors, read through a 256 KiB buffer): the data of a
// file item, and the part files of an archive read one after the other. The caller names
// each part with setPart before beginPart. Single-threaded, except that a part's size and
// position may be asked by another thread (for progress) while one reads; CError codes 1, 4,
// 6, 7, 8.

#include "zubarc/PartStream.h"

#include <atomic>
#include <memory>
#include <string>

namespace zubarc {

// A read-only descriptor with a read buffer; closes on destruction.
class CBufferedFile {
public:
    CBufferedFile() = default;
    ~CBufferedFile() { close(); }
    CBufferedFile(const CBufferedFile&) = delete;
    CBufferedFile& operator=(const CBufferedFile&) = delete;
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    std::int64_t fileSize() const;
    // Bytes read (short only at the end of the file), -1 on error.
    std::int64_t read(void* buffer, std::int64_t count);
    bool seek(std::int64_t offset);

private:
    int m_fd = -1;
    // Allocated on first use and never zero-filled: item streams are opened once per file.
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_bufferPos = 0;
    std::size_t m_bufferEnd = 0;
    std::int64_t m_filePos = 0;
};

class CWin32FileStream : public IStream {
public:
    void open(const std::string& path);
    std::int64_t getSize() override { return m_size; }
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int64_t getPosition() override { return m_position; }
    bool isAtEnd() override { return m_position == m_size; }
    void seek(std::int64_t position);

private:
    CBufferedFile m_file;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
};

class CWin32MultiPartFileStream : public IMultiPartStream {
public:
    void setPart(std::string fileName, bool isLast, std::int64_t startOffset, std::int64_t length);
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    bool isAtEnd() override { return m_position == m_partLength; }
    std::int64_t getSize() override { return m_partLength; }
    std::int64_t getPosition() override { return m_position; }
    bool isSeekable() override { return true; }
    void seek(std::int64_t position) override;
    std::int32_t getPartNumber() override { return m_partNumber; }
    std::int64_t getMaxPartLength() override { return m_maxPartLength; }
    bool isEndOfStream() override { return isAtEnd() && m_currentIsLast; }
    std::int64_t getTotalPosition() override { return m_totalPosition; }

private:
    std::string m_nextName;
    bool m_nextIsLast = false;
    std::int64_t m_nextStart = 0;
    std::int64_t m_nextLength = -1;
    CBufferedFile m_file;
    bool m_currentIsLast = false;
    bool m_noMoreParts = false;
    std::int32_t m_partNumber = -1;
    std::int64_t m_partStart = 0;
    std::int64_t m_partLength = 0;
    std::atomic<std::int64_t> m_position = 0;
    std::int64_t m_totalPosition = 0;
    std::int64_t m_maxPartLength = -1;
};

}  // namespace zubarc
