#pragma once
// The stream registry of a data project: the one-shot streams a file-system modifier hands the
// project (vorx/FilesystemModifier.h) and the files they become. A stream that can start again
// is read from its start whenever the image is written; any other stream is first read to its
// end into a spool file in the working folder, and its file then holds the spool's bytes with
// their real length. A spool is removed once neither the registry nor a file of the project
// holds it, so the spools of a disc go with the project and the image written from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorx/FilesystemModifier.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

namespace vorx::engine {

// A file in the working folder that is removed when the last holder lets go of it.
class CSpoolFile {
public:
    // A new, empty file with a unique name in folder; none when none can be made.
    static std::shared_ptr<CSpoolFile> create(const std::string& folder);
    ~CSpoolFile();
    CSpoolFile(const CSpoolFile&) = delete;
    CSpoolFile& operator=(const CSpoolFile&) = delete;

    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }
    void setSize(uint64_t size) { size_ = size; }

private:
    explicit CSpoolFile(std::string path) : path_(std::move(path)) {}
    const std::string path_;
    uint64_t size_ = 0;
};

class CStreamRegistry final : public CThreadSafeInterface_Impl<IStreamRegistry, kIdStreamRegistry> {
public:
    // One reference for the caller; failures are reported to manager's message sink.
    static CStreamRegistry* create(IManager* manager);

    IString* RegisterStream(IWeakReadStream* stream, double weight) override;

    // Reads every registered stream that cannot start again and has no spool yet to its end
    // into a spool file in folder. The answer is the number of streams spooled now, or -1
    // when a stream failed or its spool could not be written (reported, the spool removed).
    int32_t spoolPending(const std::string& folder);
    // A fresh stream over the content of the entry that reference names, none for an unknown
    // reference or a stream that is neither spooled nor able to start again.
    Ref<IReadStream> contentOf(const std::string& reference);
    int32_t entryCount() const { return static_cast<int32_t>(entries_.size()); }
    double weightOf(int32_t index) const { return entries_.at(index).weight; }

private:
    struct Entry {
        std::string text;
        Ref<IWeakReadStream> stream;
        double weight = 0.0;
        std::shared_ptr<CSpoolFile> spool;
    };
    explicit CStreamRegistry(IManager* manager) : manager_(Ref<IManager>::share(manager)) {}
    ~CStreamRegistry() override = default;
    bool spool(Entry& entry, const std::string& folder);

    const Ref<IManager> manager_;
    std::vector<Entry> entries_;
};

// The folder the engine spools into: the manager's working folder, else the system's
// temporary folder.
std::string spoolFolderOf(IManager* manager);

}  // namespace vorx::engine
