/*
 * Holds streams that can be read once or restarted, and opens their content again under a text
 * reference. RegisterStream() hands out the reference, spoolPending() copies streams that cannot
 * restart into temporary files, and contentOf() opens either the spool or the restartable source.
 * For a one-shot stream spoolPending() must therefore run before contentOf(), which has nothing to
 * give until then. A spool file is shared between its entry and the streams reading it, and the
 * last holder deletes it.
 */
#include "vorx/engine/StreamRegistry.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "vorx/Objects.h"
#include "vorx/StreamBase.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

namespace stdfs = std::filesystem;

constexpr uint32_t kSpoolChunk = 1u << 20;
constexpr int kNameAttempts = 32;

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

// The bytes of a spool file, opened on the first read; the spool stays while the stream does.
class CSpoolStream final : public CStreamBase {
public:
    // The base is initialised before spool_, so size() is read while the parameter still holds the
    // file. The size is passed on just once, so setSize() must have run by then.
    explicit CSpoolStream(std::shared_ptr<CSpoolFile> spool)
        : CStreamBase(spool->size()), spool_(std::move(spool)) {}

private:
    ~CSpoolStream() override = default;
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!file_) {
            file_.reset(std::fopen(spool_->path().c_str(), "rb"));
            if (!file_) {
                return 0;
            }
        }
        // Every read seeks first, so the file handle follows position(); that is why
        // rewindSources() has nothing to do.
        if (::fseeko(file_.get(), static_cast<off_t>(position()), SEEK_SET) != 0) {
            return 0;
        }
        return static_cast<uint32_t>(std::fread(out, 1, length, file_.get()));
    }
    bool rewindSources() override { return true; }

    const std::shared_ptr<CSpoolFile> spool_;
    FileHandle file_{nullptr, &std::fclose};
};

// A stream of known length that starts again on its own, read where the image wants it.
class CRestartingStream final : public CStreamBase {
public:
    CRestartingStream(Ref<IWeakReadStream> stream, uint64_t length)
        : CStreamBase(length), stream_(std::move(stream)) {}

private:
    ~CRestartingStream() override = default;
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        // A restart is asked for only when the source stands elsewhere, so sequential reads go
        // through without one.
        if (stream_->GetPosition() != position() && !stream_->Restart(position(), 0)) {
            return 0;
        }
        uint32_t done = 0;
        // The source may give less than asked, so reading goes on until the block is full or it
        // answers 0.
        while (done < length) {
            const uint32_t got = stream_->Read(out + done, length - done);
            if (got == 0) {
                break;
            }
            done += got;
        }
        return done;
    }
    bool rewindSources() override { return stream_->Restart(0, 0); }

    const Ref<IWeakReadStream> stream_;
};

std::string randomTag() {
    static std::mt19937_64 names{std::random_device{}()};
    // Room for sixteen hex digits of the 64-bit number and the closing null.
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(names()));
    return tag;
}

}  // namespace

std::shared_ptr<CSpoolFile> CSpoolFile::create(const std::string& folder) {
    std::error_code error;
    stdfs::create_directories(folder, error);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = (stdfs::path(folder) / ("spool-" + randomTag() + ".tmp")).string();
        // "x": the name must be new, so no other file is ever taken over.
        if (FILE* file = std::fopen(path.c_str(), "wbx")) {
            std::fclose(file);
            return std::shared_ptr<CSpoolFile>(new CSpoolFile(path));
        }
        // Another attempt helps against a name already taken, not against a missing folder.
        if (!stdfs::is_directory(folder, error)) {
            break;
        }
    }
    return nullptr;
}

CSpoolFile::~CSpoolFile() {
    std::error_code error;
    stdfs::remove(path_, error);
}

std::string spoolFolderOf(IManager* manager) {
    if (manager) {
        const auto folder = Ref<IString>::adopt(manager->GetWorkingFolder());
        if (folder && folder->GetText()) {
            if (auto path = localPathOf(std::string_view(folder->GetText()))) {
                return *path;
            }
        }
    }
    std::error_code error;
    const stdfs::path temp = stdfs::temp_directory_path(error);
    // The fixed path stands in when the system cannot name its temporary folder.
    return error ? std::string("/tmp") : temp.string();
}

CStreamRegistry* CStreamRegistry::create(IManager* manager) {
    return new CStreamRegistry(manager);
}

IString* CStreamRegistry::RegisterStream(IWeakReadStream* stream, double weight) {
    if (!stream) {
        return nullptr;
    }
    Entry entry;
    // Entries are never removed, so the index is unique: the first stream is "stream:0", the next
    // "stream:1".
    entry.text = "stream:" + std::to_string(entries_.size());
    entry.stream = Ref<IWeakReadStream>::share(stream);
    entry.weight = weight;
    entries_.push_back(std::move(entry));
    return makeNarrowText(entries_.back().text.c_str(), -1);
}

int32_t CStreamRegistry::spoolPending(const std::string& folder) {
    int32_t spooled = 0;
    for (Entry& entry : entries_) {
        if (entry.spool || entry.stream->CanRestart(0)) {
            continue;
        }
        if (!spool(entry, folder)) {
            // Entries spooled before the failure keep their files and are skipped by a later call.
            return -1;
        }
        ++spooled;
    }
    return spooled;
}

bool CStreamRegistry::spool(Entry& entry, const std::string& folder) {
    auto file = CSpoolFile::create(folder);
    if (!file) {
        reportMessage(manager_.get(), kMessageFileError,
                      u"No spool file can be made in the working folder.", utf16Of(folder));
        return false;
    }
    FileHandle out(std::fopen(file->path().c_str(), "wb"), &std::fclose);
    std::vector<unsigned char> buffer(kSpoolChunk);
    uint64_t total = 0;
    bool written = static_cast<bool>(out);
    while (written) {
        const uint32_t got = entry.stream->Read(buffer.data(), kSpoolChunk);
        if (got == 0) {
            break;
        }
        written = std::fwrite(buffer.data(), 1, got, out.get()) == got;
        total += got;
    }
    // Buffered bytes may fail to reach the disk only now, so the flush counts towards success. The
    // handle is closed before the failure returns below, where the last reference to the spool
    // goes and its destructor removes the file.
    written = written && std::fflush(out.get()) == 0;
    out.reset();
    if (entry.stream->HasError()) {
        // The stream has told the sink what failed.
        return false;
    }
    if (!written) {
        reportMessage(manager_.get(), kMessageNotEnoughSpace,
                      u"The working folder cannot take the spool file.", utf16Of(file->path()));
        return false;
    }
    // The entry takes the spool only when it is complete, so contentOf() cannot open a partial
    // one.
    file->setSize(total);
    entry.spool = std::move(file);
    return true;
}

Ref<IReadStream> CStreamRegistry::contentOf(const std::string& reference) {
    for (const Entry& entry : entries_) {
        if (entry.text != reference) {
            continue;
        }
        if (entry.spool) {
            return Ref<IReadStream>::adopt(new CSpoolStream(entry.spool));
        }
        const int64_t length = entry.stream->GetLength();
        // A restartable stream also needs a length of 0 or more, because the stream built on it is
        // given its length up front.
        if (length >= 0 && entry.stream->CanRestart(0)) {
            return Ref<IReadStream>::adopt(new CRestartingStream(entry.stream, length));
        }
        return {};
    }
    return {};
}

}  // namespace vorx::engine
