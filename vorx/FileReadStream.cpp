/*
 * Opens a file by path and serves it as a read stream whose length is fixed when it is opened.
 * createFileReadStream turns the path into a URI, opens it with read sharing and hands the opened
 * stream and its size to the stream object, which fills each request from the position the base
 * class keeps. An open that fails in any way gives null.
 */
#include "vanto/core/Pathes.h"
#include "vanto/core/String.h"
#include "vanto/data/StreamFactory.h"
#include "vorx/Component.h"
#include "vorx/StreamBase.h"

namespace vorx {
namespace {

// A file read through the framework's seekable stream. The framework reports failures by
// exception; here they end the stream as failed.
class CFileReadStream final : public CStreamBase {
public:
    CFileReadStream(vanto::P<vanto::ISeekableInStream> in, uint64_t size)
        : CStreamBase(size), in_(std::move(in)) {}

private:
    ~CFileReadStream() override {
        // A destructor is noexcept by default, so an exception from close leaving it would end the
        // process.
        try {
            in_->close();
        } catch (...) {
        }
    }
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        uint32_t done = 0;
        try {
            const auto at = static_cast<int64_t>(position());
            // Seeks only when the file is elsewhere, so front-to-back reading costs no seeks.
            if (in_->getPosition() != at) {
                in_->seek(at);
            }
            while (done < length) {
                // The framework counts in int32_t, so a request is cut into steps of at most 1
                // GiB: 3 GiB takes three full steps, where a single cast would turn negative.
                const auto step = static_cast<int32_t>(std::min<uint32_t>(length - done, 1u << 30));
                const int32_t got = in_->read(out + done, step);
                if (got <= 0 || got > step) {
                    break;
                }
                done += static_cast<uint32_t>(got);
            }
        } catch (...) {
        }
        // Bytes read before an exception still count; a failure shows only as a short count.
        return done;
    }

    vanto::P<vanto::ISeekableInStream> in_;
};

}  // namespace

IReadStream* createFileReadStream(const std::string& path) {
    try {
        const vanto::P<vanto::IURI> uri = vanto::globalObject<vanto::IPathes>()->pathToUri(
            vanto::String::fromUTF8(path.c_str(), static_cast<int32_t>(path.size())));
        vanto::P<vanto::ISeekableInStream> in =
            vanto::getStreamManager()->tryCreateSeekableInStream(*uri, vanto::kShareRead);
        if (!in) {
            return nullptr;
        }
        const int64_t size = in->getSize();
        // Checked before the cast, since -1 would become an enormous unsigned length.
        if (size < 0) {
            return nullptr;
        }
        return new CFileReadStream(std::move(in), static_cast<uint64_t>(size));
    } catch (...) {
        return nullptr;
    }
}

}  // namespace vorx
