#pragma once
// Disc-image files as the engine reads them: an ISO image (2048-byte blocks), a CUE/BIN pair
// or the component's own ".zubdisc" file, opened through the component's image readers; the
// data track's file system (UDF, else Joliet, else ISO 9660) listed and its files streamed.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pelk2/DiscVolume.h"
#include "pelk2/EngineHost.h"
#include "vorx/DiscImage.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"

namespace pelk2 {

// One opened image file. The volume's nodes are used under lock() only.
class COpenedImage {
public:
    COpenedImage(std::string path, vorx::Ref<vorx::ISessionedDiscImage> image,
                 vorx::Ref<vorx::IVolume> volume, int trackCount, bool audio);

    const std::string& path() const { return m_path; }
    int trackCount() const { return m_trackCount; }
    bool hasAudio() const { return m_audio; }
    bool hasData() const { return bool(m_volume); }
    const std::u16string& title() const { return m_title; }
    std::mutex& lock() { return m_lock; }
    // The entries of the folder at path ("" the root), files with their source URI; lock held.
    bool list(const std::u16string& path, std::vector<ListedEntry>& entries);
    // The file at the disc path (names compared exactly, else ignoring case), none when it is
    // missing or a folder; lock held.
    vorx::Ref<vorx::IFile> file(const std::u16string& path);

private:
    const std::string m_path;
    const vorx::Ref<vorx::ISessionedDiscImage> m_image;
    const vorx::Ref<vorx::IVolume> m_volume;
    const int m_trackCount;
    const bool m_audio;
    std::u16string m_title;
    std::mutex m_lock;
};

// The image file at the local path, none with the thread's last error set when the file is
// missing or is no image the engine reads.
std::shared_ptr<COpenedImage> openImageFile(vorx::IManager* manager, const std::string& path);

// The images of one engine instance that are open now, by local path, so that the streams of
// their files reuse them. Any thread.
class CImageCache {
public:
    explicit CImageCache(std::shared_ptr<CEngineHost> host) : m_host(std::move(host)) {}
    // The open image of path, or the file opened afresh; none with the error set.
    std::shared_ptr<COpenedImage> open(const std::string& path);

private:
    const std::shared_ptr<CEngineHost> m_host;
    std::mutex m_lock;
    std::map<std::string, std::weak_ptr<COpenedImage>> m_open;
};

// The source URI of the file at discPath in the image file at imagePath:
// "pelkimage://" + the image's path + "#" + the disc path, both percent-encoded.
std::u16string imageSourceUri(const std::string& imagePath, const std::u16string& discPath);
struct ImageSource {
    std::string imagePath;
    std::u16string discPath;
};
// The parts of such a URI (an empty authority may be left out); none for any other text.
std::optional<ImageSource> parseImageSourceUri(const std::u16string& uri);

}  // namespace pelk2
