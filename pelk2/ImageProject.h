#pragma once
// The disc-image project of the C interface (an image file chosen as its source, offered as a
// virtual disc), that virtual disc, and the data streams of the files in an image.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "pelk2/Disc.h"
#include "pelk2/Handle.h"
#include "pelk2/ImageFile.h"

namespace pelk2 {

// The virtual disc of an opened image file: data when its data track holds a file system,
// audio when it has audio tracks.
class CImageDisc final : public CDisc {
public:
    explicit CImageDisc(std::shared_ptr<COpenedImage> image) : m_image(std::move(image)) {}

    std::vector<int> components() override;
    int mediumType() override { return PELK_MEDIUM_UNKNOWN; }
    bool isEmpty() override { return !m_image->hasData() && !m_image->hasAudio(); }
    int64_t capacityBytes() override { return 0; }
    double usedFraction() override { return 1.0; }
    // An image's title is not changed.
    int maxTitleLength() override { return 0; }
    std::u16string title() override { return m_image->title(); }
    bool list(const std::u16string& path, std::vector<ListedEntry>& entries) override;
    FolderLister lister() override;
    bool isVirtual() override { return true; }
    int trackCount() override { return m_image->trackCount(); }
    // Nothing is added to an image.
    int64_t freeBytesForFiles() override { return 0; }

private:
    const std::shared_ptr<COpenedImage> m_image;
};

// A project whose source is an image file. Any thread (one lock).
class CImageProject final : public PELK_Object {
public:
    explicit CImageProject(std::shared_ptr<CImageCache> cache) : m_cache(std::move(cache)) {}
    // Opens the image file at the local path; false (error set) when it cannot be read. The
    // previous source is let go either way.
    bool setSourceFile(const std::u16string& path);
    // The image's disc; null (error set) without a source.
    std::unique_ptr<CImageDisc> virtualDisc();

private:
    const std::shared_ptr<CImageCache> m_cache;
    std::mutex m_lock;
    std::shared_ptr<COpenedImage> m_image;
};

// The content of one file of an image, named by its source URI (imageSourceUri). Prepare
// finds the file, open starts reading at its first byte. Reads keep the stream's own position
// even when another stream of the same file reads between them. Any thread.
class CDataStream final : public PELK_Object {
public:
    CDataStream(std::shared_ptr<CImageCache> cache, std::u16string uri)
        : m_cache(std::move(cache)), m_uri(std::move(uri)) {}
    bool prepare();
    bool open();
    // false (error 34 naming the file) when the image cannot give the bytes; 0 read at the end.
    bool read(void* buffer, uint32_t length, uint32_t& got);
    bool seek(int64_t position);
    int64_t position();
    int64_t length();
    bool atEnd();
    void close();

private:
    // Brings the file's stream to m_position; lock of the image held.
    bool placeStream();
    bool failRead();

    const std::shared_ptr<CImageCache> m_cache;
    const std::u16string m_uri;
    std::mutex m_lock;
    std::shared_ptr<COpenedImage> m_image;
    std::u16string m_discPath;
    vorx::Ref<vorx::IFile> m_file;
    vorx::Ref<vorx::IReadStream> m_stream;
    int64_t m_length = 0;
    int64_t m_position = 0;
};

}  // namespace pelk2
