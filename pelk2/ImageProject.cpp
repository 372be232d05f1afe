/*
 * Presents an opened image as a disc and streams single files out of it. A project takes its image
 * from the shared cache and hands it to the discs it makes; a stream finds its image through its
 * URI and goes through prepare, open, then read or seek, and close. Where a stream needs both
 * locks, its own comes before the image's, and keeping that order prevents a deadlock.
 */
#include "pelk2/ImageProject.h"

#include <algorithm>
#include <limits>

#include "pelk2/LastError.h"
#include "vorx/engine/ProjectSource.h"

namespace pelk2 {

std::vector<int> CImageDisc::components() {
    std::vector<int> components;
    if (m_image->hasData()) {
        components.push_back(PELK_COMPONENT_DATA);
    }
    if (m_image->hasAudio()) {
        components.push_back(PELK_COMPONENT_AUDIO);
    }
    return components;
}

bool CImageDisc::list(const std::u16string& path, std::vector<ListedEntry>& entries) {
    std::lock_guard guard(m_image->lock());
    return m_image->list(path, entries);
}

// The returned function shares ownership of the image, so it still works after this disc is gone.
FolderLister CImageDisc::lister() {
    const std::shared_ptr<COpenedImage> image = m_image;
    return [image](const std::u16string& path, std::vector<ListedEntry>& entries) {
        std::lock_guard guard(image->lock());
        return image->list(path, entries);
    };
}

bool CImageProject::setSourceFile(const std::u16string& path) {
    // Opened before m_lock is taken, so a slow file does not hold up other calls on the project.
    std::shared_ptr<COpenedImage> image = m_cache->open(vorx::engine::utf8Of(path));
    std::lock_guard guard(m_lock);
    m_image = std::move(image);
    return m_image != nullptr;
}

std::unique_ptr<CImageDisc> CImageProject::virtualDisc() {
    std::lock_guard guard(m_lock);
    if (!m_image) {
        setError(PELK_ERROR_NO_RESOURCE_DISC, u"The project has no image file.");
        return nullptr;
    }
    return std::make_unique<CImageDisc>(m_image);
}

// Results are stored only once everything is found, so a failed call leaves the members unchanged.
bool CDataStream::prepare() {
    const auto source = parseImageSourceUri(m_uri);
    if (!source) {
        setError(PELK_ERROR_INVALID_PARAM, u"\"" + m_uri + u"\" names no file of an image.");
        return false;
    }
    auto image = m_cache->open(source->imagePath);
    if (!image) {
        return false;
    }
    vorx::Ref<vorx::IFile> file;
    {
        std::lock_guard imageGuard(image->lock());
        file = image->file(source->discPath);
    }
    if (!file) {
        setError(PELK_ERROR_NOT_FOUND,
                 u"\"" + source->discPath + u"\" is not a file of the image.");
        return false;
    }
    std::lock_guard guard(m_lock);
    m_image = std::move(image);
    m_discPath = source->discPath;
    m_file = std::move(file);
    // Larger sizes are capped, since a plain cast would turn them negative.
    m_length = static_cast<int64_t>(std::min<uint64_t>(
        m_file->GetSize(), static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
    return true;
}

bool CDataStream::open() {
    std::lock_guard guard(m_lock);
    if (!m_file) {
        setError(PELK_ERROR_NOT_PREPARED, u"The stream was not prepared.");
        return false;
    }
    if (m_stream) {
        setError(PELK_ERROR_STREAM_ALREADY_OPEN, u"The stream is open already.");
        return false;
    }
    std::lock_guard imageGuard(m_image->lock());
    m_stream = vorx::Ref<vorx::IReadStream>::adopt(m_file->GetSourceStream());
    if (!m_stream) {
        return failRead();
    }
    m_position = 0;
    return placeStream() || failRead();
}

bool CDataStream::failRead() {
    setError(PELK_ERROR_READ_INPUT, u"\"" + m_discPath + u"\" cannot be read from the image.");
    return false;
}

// Going from 100 back to 40 takes a rewind and a skip of 40; going from 10 to 40 takes a skip of
// 30.
bool CDataStream::placeStream() {
    const auto at = static_cast<uint64_t>(m_position);
    if (m_stream->GetPosition() == at) {
        return true;
    }
    if (m_stream->GetPosition() > at && !m_stream->Rewind()) {
        return false;
    }
    // A step must fit 32 bits, so 2.5 GiB is skipped as 1, 1 and 0.5 GiB.
    uint64_t rest = at - m_stream->GetPosition();
    while (rest > 0) {
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(rest, 1u << 30));
        if (!m_stream->Skip(step)) {
            return false;
        }
        rest -= step;
    }
    return true;
}

bool CDataStream::read(void* buffer, uint32_t length, uint32_t& got) {
    got = 0;
    std::lock_guard guard(m_lock);
    if (!m_stream) {
        setError(PELK_ERROR_STREAM_NOT_OPEN, u"The stream is not open.");
        return false;
    }
    const uint64_t left = static_cast<uint64_t>(std::max<int64_t>(m_length - m_position, 0));
    // With length 1000 and position 900, a request for 256 becomes 100; the next becomes 0 and
    // succeeds with nothing read.
    const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(length, left));
    if (wanted == 0) {
        return true;
    }
    std::lock_guard imageGuard(m_image->lock());
    if (!placeStream()) {
        return failRead();
    }
    auto* out = static_cast<uint8_t*>(buffer);
    while (got < wanted) {
        const uint32_t n = m_stream->Read(out + got, wanted - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    // Advances after a short read too: those bytes are in the buffer and counted in got, although
    // the call then fails.
    m_position += got;
    // The file's bytes end before its size: the image is cut short or cannot be read.
    if (got < wanted) {
        return failRead();
    }
    return true;
}

bool CDataStream::seek(int64_t position) {
    std::lock_guard guard(m_lock);
    if (!m_stream) {
        setError(PELK_ERROR_STREAM_NOT_OPEN, u"The stream is not open.");
        return false;
    }
    if (position < 0 || position > m_length) {
        setError(PELK_ERROR_INVALID_PARAM, u"The position lies outside \"" + m_discPath + u"\".");
        return false;
    }
    // Only the number changes here; the next read moves the reader. The length itself is a valid
    // position and reads as the end.
    m_position = position;
    return true;
}

int64_t CDataStream::position() {
    std::lock_guard guard(m_lock);
    return m_position;
}

int64_t CDataStream::length() {
    std::lock_guard guard(m_lock);
    return m_length;
}

bool CDataStream::atEnd() {
    std::lock_guard guard(m_lock);
    return !m_stream || m_position >= m_length;
}

// Drops just the reader. The file found by prepare stays, so open can be called again and starts
// at the first byte.
void CDataStream::close() {
    std::lock_guard guard(m_lock);
    if (m_stream) {
        std::lock_guard imageGuard(m_image->lock());
        m_stream = nullptr;
    }
}

}  // namespace pelk2
