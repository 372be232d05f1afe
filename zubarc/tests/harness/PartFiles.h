#pragma once
// Part files of the test tool: "<prefix>.NNN.zubbak", each the magic "ZUBBACKUP" followed by
// the part. PartFileSource reads them as one multi-part stream, part after part or from any
// part on (setNext).

#include "zubarc/FileStreams.h"

#include <memory>
#include <string>

namespace zubarc::harness {

constexpr char kMagic[] = "ZUBBACKUP";
constexpr std::int64_t kMagicLength = 9;

std::string partFileName(const std::string& prefix, int part);
// Number of consecutive part files from 0 on.
int countPartFiles(const std::string& prefix);

class PartFileSource : public IMultiPartStream {
public:
    PartFileSource(std::string prefix, int partCount)
        : m_prefix(std::move(prefix)), m_partCount(partCount) {}
    void setNext(int part) { m_next = part; }
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override {
        return m_file->read(buffer, count);
    }
    std::int32_t skip(std::int32_t count) override { return m_file->skip(count); }
    bool isAtEnd() override { return m_file != nullptr && m_file->isAtEnd(); }
    std::int64_t getSize() override { return m_file->getSize(); }
    std::int64_t getPosition() override { return m_file->getPosition(); }
    bool isSeekable() override { return true; }
    void seek(std::int64_t position) override { m_file->seek(position); }
    std::int32_t getPartNumber() override { return m_current; }
    std::int64_t getMaxPartLength() override { return -1; }
    bool isEndOfStream() override { return isAtEnd() && m_current == m_partCount - 1; }
    std::int64_t getTotalPosition() override { return m_file->getTotalPosition(); }

private:
    std::string m_prefix;
    int m_partCount;
    int m_next = 0;
    int m_current = -1;
    std::unique_ptr<CWin32MultiPartFileStream> m_file;
};

}  // namespace zubarc::harness
