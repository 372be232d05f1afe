#pragma once
// Part files: "<prefix>.NNN.zubbak", each the magic "ZUBBACKUP" followed by the part. The tool
// itself numbers its parts from 000; the backup task names a backup of one part
// "<prefix>.zubbak" and numbers several from 001. PartFileSource reads them as one multi-part
// stream, part after part or from any part on (setNext).

#include "zubarc/FileStreams.h"
#include "zubarc/PartSetJournal.h"

#include <memory>
#include <string>
#include <vector>

namespace zubarc::harness {

constexpr char kMagic[] = "ZUBBACKUP";
constexpr std::int64_t kMagicLength = 9;

// How the files of a set are named: the number of the first part file, or a single file
// without a number (first -1).
struct PartNaming {
    int first = 0;
};

std::string partFileName(const std::string& prefix, int part, PartNaming naming = {});
// The naming of the set that is there: the tool's own from 000, the backup's from 001, or the
// backup's single file.
PartNaming findPartNaming(const std::string& prefix);
// Number of consecutive part files of the set.
int countPartFiles(const std::string& prefix, PartNaming naming = {});
// The folder of the set (with its "/", or empty) and the hidden temporary name of a part
// (".<name>.NNN.zubbak.partial") in it.
std::string setFolder(const std::string& prefix);
std::string temporaryPartFileName(const std::string& prefix, int part);
// Completes the set that a killed writer was making current (CPartSetJournal); throws
// std::runtime_error naming the file that failed.
void finishPendingSet(const std::string& prefix);
// Makes the parts written under their temporary names the set, in the tool's own naming, and
// removes the files of an earlier set of the prefix in any naming that it does not replace.
void publishSet(const std::string& prefix, const std::vector<PartRename>& renames);

class PartFileSource : public IMultiPartStream {
public:
    PartFileSource(std::string prefix, int partCount, PartNaming naming = {})
        : m_prefix(std::move(prefix)), m_partCount(partCount), m_naming(naming) {}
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
    // The stream ends where no part follows in the order read: the index is read from the
    // last part backwards, so the end of the last part is no end then.
    bool isEndOfStream() override { return isAtEnd() && m_next >= m_partCount; }
    std::int64_t getTotalPosition() override { return m_file->getTotalPosition(); }

private:
    std::string m_prefix;
    int m_partCount;
    PartNaming m_naming;
    int m_next = 0;
    int m_current = -1;
    std::unique_ptr<CWin32MultiPartFileStream> m_file;
};

}  // namespace zubarc::harness
