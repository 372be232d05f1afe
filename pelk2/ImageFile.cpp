/*
 * Opens disc images, lists the file system inside and names each listed file by a URI that leads
 * back to it. openImageFile chooses a reader, finds the data track and mounts its volume;
 * CImageCache lets later opens of a path share that result. The URIs list writes are split again
 * by parseImageSourceUri, and file walks the disc path they hold. list and file work on shared
 * nodes, so the image's lock must be held around both. Opening and listing set the last error on
 * failure, while file and parseImageSourceUri just answer with nothing.
 */
#include "pelk2/ImageFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "legacy/fs/ISOFilesystem.h"
#include "pelk2/LastError.h"
#include "pelk2/pelk2.h"
#include "vorx/Component.h"
#include "vorx/engine/CueBin.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/ImageFileJob.h"
#include "vorx/engine/OwnImageFormat.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/UdfVolume.h"

namespace pelk2 {
namespace {

// The read side's tree choice: the Joliet tree, the ISO 9660 tree standing in when there is
// none.
constexpr int32_t kImageJolietTree = 0x8;
// Blocks a track's byte reader pulls at a time.
constexpr uint32_t kImageBlocksPerRead = 32;
constexpr char kOwnImageMagic[] = "ZUBDISC1";
constexpr char16_t kImageScheme[] = u"pelkimage:";

// Folds A to Z only, independent of any locale; other letters must match exactly, so "É" and "é"
// stay different names.
std::u16string imageLowered(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

std::string asciiLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The literal's closing zero is left out, so eight bytes are compared. A shorter or unreadable
// file fails the read and gives false.
bool beginsWithOwnMagic(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kOwnImageMagic - 1] = {};
    return in.read(head, sizeof head) && std::string_view(head, sizeof head) == kOwnImageMagic;
}

std::u16string imageNodeName(vorx::INode* node) {
    return vorx::engine::wideOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
}

std::vector<vorx::Ref<vorx::INode>> imageChildren(vorx::IDirectory* directory) {
    std::vector<vorx::Ref<vorx::INode>> children;
    directory->Load(vorx::kEnumAll);
    const auto all = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll));
    if (!all) {
        return children;
    }
    all->Reset();
    while (all->HasMore()) {
        if (auto child = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(all->Next(vorx::kIdNode)))) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

// The file system on a medium of 2048-byte blocks: UDF where there is one, else the Joliet
// tree, else the ISO 9660 tree.
vorx::Ref<vorx::IVolume> openDataVolume(vorx::IManager* manager, vorx::IReadStream* medium) {
    // UDF goes first because a bridge disc carries ISO 9660 as well, and the second attempt would
    // succeed on it too.
    if (auto udf =
            vorx::Ref<vorx::IVolume>::adopt(vorx::engine::openUdfVolume(manager, medium, 0))) {
        return udf;
    }
    // The UDF attempt has read from the same medium, so the next attempt must start again at the
    // first byte.
    medium->Rewind();
    const auto fileSystem =
        vorx::Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager, kImageJolietTree));
    return vorx::Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(medium, nullptr));
}

// Letting '/' through keeps paths legible; escaping '#' and '%' keeps the separator and the
// escapes unambiguous.
bool isUnreservedImageByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// Works on bytes, not characters: a space becomes %20 and "é", the UTF-8 bytes C3 A9, becomes
// %C3%A9. Without the unsigned cast a negative char would index outside kHex.
std::u16string percentEncoded(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreservedImageByte(c)) {
            out.push_back(c);
        } else {
            out += {u'%', static_cast<char16_t>(kHex[c >> 4]), static_cast<char16_t>(kHex[c & 15])};
        }
    }
    return out;
}

int hexValueOf(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Yields raw bytes: "%41" gives 4 * 16 + 1 = 65, the letter A. One malformed or cut-off escape,
// such as "%4" at the end, refuses the whole text.
std::optional<std::string> percentDecoded(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            const int high = i + 2 < text.size() ? hexValueOf(text[i + 1]) : -1;
            const int low = high >= 0 ? hexValueOf(text[i + 2]) : -1;
            if (low < 0) {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i]));
        } else {
            out += vorx::engine::utf8Of(std::u16string(1, text[i]));
        }
    }
    // A zero byte, from %00 or written directly, would end the path early in calls that take
    // zero-terminated strings and so name another file.
    if (out.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

COpenedImage::COpenedImage(std::string path, vorx::Ref<vorx::ISessionedDiscImage> image,
                           vorx::Ref<vorx::IVolume> volume, int trackCount, bool audio)
    : m_path(std::move(path)),
      m_image(std::move(image)),
      m_volume(std::move(volume)),
      m_trackCount(trackCount),
      m_audio(audio) {
    // Tests the member because the parameter has been moved from. The title is read once here, so
    // title() needs no lock later.
    if (m_volume) {
        m_title = vorx::engine::wideOf(vorx::Ref<vorx::IString>::adopt(m_volume->GetLabel()).get());
    }
}

bool COpenedImage::list(const std::u16string& path, std::vector<ListedEntry>& entries) {
    if (!m_volume) {
        setError(PELK_ERROR_NO_DATA_COMPONENT, u"The image holds no readable file system.");
        return false;
    }
    if (!listFolder(m_volume.get(), path, entries)) {
        setError(PELK_ERROR_NOT_FOUND, u"The folder \"" + path + u"\" is not in the image.");
        return false;
    }
    // Both "docs" and "/docs" become "docs/", while "" and "/" become empty, so a file in the root
    // is named by its bare name.
    std::u16string folder = path;
    if (!folder.empty() && folder.back() != u'/') {
        folder.push_back(u'/');
    }
    if (folder.starts_with(u'/')) {
        folder.erase(0, 1);
    }
    for (ListedEntry& entry : entries) {
        if (!entry.folder) {
            entry.source = imageSourceUri(m_path, folder + entry.name);
        }
    }
    return true;
}

// Walks down from the root one name at a time. An empty path names the root folder, not a file,
// and is refused.
vorx::Ref<vorx::IFile> COpenedImage::file(const std::u16string& path) {
    std::vector<std::u16string> names;
    if (!m_volume || !splitDiscPath(path, names) || names.empty()) {
        return {};
    }
    vorx::Ref<vorx::INode> node = vorx::Ref<vorx::INode>::adopt(m_volume->GetRootDirectory());
    for (const std::u16string& name : names) {
        const auto directory = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory);
        if (!directory) {
            return {};
        }
        // An exact match ends the search; the first match ignoring case is only remembered. With
        // "readme.txt" listed before "README.TXT", asking for "README.TXT" still finds the second.
        vorx::Ref<vorx::INode> exact;
        vorx::Ref<vorx::INode> folded;
        for (auto& child : imageChildren(directory.get())) {
            const std::u16string childName = imageNodeName(child.get());
            if (childName == name) {
                exact = std::move(child);
                break;
            }
            if (!folded && imageLowered(childName) == imageLowered(name)) {
                folded = std::move(child);
            }
        }
        node = exact ? std::move(exact) : std::move(folded);
    }
    return vorx::query<vorx::IFile>(node.get(), vorx::kIdFile);
}

// Images with sessions and tracks go through a loader and have their tracks examined; everything
// else is tried as one plain volume.
std::shared_ptr<COpenedImage> openImageFile(vorx::IManager* manager, const std::string& path) {
    const std::u16string shown = vorx::engine::utf16Of(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        setError(PELK_ERROR_NOT_FOUND, u"The image file \"" + shown + u"\" does not exist.");
        return nullptr;
    }
    const std::string extension = asciiLowered(std::filesystem::path(path).extension().string());
    vorx::Ref<vorx::ISessionedDiscImage> image;
    // For .cue and .bin the extension decides, whatever the content; the leading bytes are checked
    // under any other name. A loader that fails ends the call, with no fallback to the plain
    // route.
    if (extension == ".cue" || extension == ".bin" || beginsWithOwnMagic(path)) {
        vorx::engine::CImageFileJob job = vorx::engine::CImageFileJob::probe();
        image = vorx::Ref<vorx::ISessionedDiscImage>::adopt(
            extension == ".cue" || extension == ".bin"
                ? vorx::engine::loadCueBin(path, job, nullptr)
                : vorx::engine::loadOwnImageFile(path, job, nullptr));
        if (!image) {
            setError(PELK_ERROR_UNSUPPORTED_FORMAT,
                     u"The image file \"" + shown + u"\" cannot be read.");
            return nullptr;
        }
    }
    if (!image) {
        // A plain image of 2048-byte blocks: one data track.
        const auto medium = vorx::Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(path));
        auto volume = medium ? openDataVolume(manager, medium.get()) : vorx::Ref<vorx::IVolume>();
        if (!volume) {
            setError(PELK_ERROR_INCOMPATIBLE_FILE_SYSTEM,
                     u"The image file \"" + shown + u"\" holds no file system that can be read.");
            return nullptr;
        }
        return std::make_shared<COpenedImage>(path, nullptr, std::move(volume), 1, false);
    }
    int tracks = 0;
    bool audio = false;
    vorx::Ref<vorx::IDiscImageTrack> data;
    // The walk goes on after the data track is found, because the count covers the tracks of all
    // sessions and an audio track may still follow.
    for (int32_t s = 0; s < image->GetSessionCount(); ++s) {
        const auto session = vorx::Ref<vorx::IDiscImageSession>::adopt(image->GetSession(s));
        for (int32_t t = 0; session && t < session->GetTrackCount(); ++t) {
            auto track = vorx::Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(t));
            if (!track) {
                continue;
            }
            ++tracks;
            const vorx::DiscTrackInfo info = track->GetInfo();
            audio = audio || info.kind == vorx::kTrackAudio;
            // The first data track of the first session that has one: the one the disc's
            // file system starts in.
            if (!data && info.kind == vorx::kTrackMode1 && info.blocks > 0) {
                data = std::move(track);
            }
        }
    }
    vorx::Ref<vorx::IVolume> volume;
    if (data) {
        const auto blocks = vorx::Ref<vorx::IBlockReadStream>::adopt(data->CreateStream());
        const auto medium =
            blocks ? vorx::Ref<vorx::IReadStream>::adopt(manager->CreateBlockStreamReader(
                         blocks.get(), kImageBlocksPerRead, nullptr))
                   : vorx::Ref<vorx::IReadStream>();
        volume = medium ? openDataVolume(manager, medium.get()) : vorx::Ref<vorx::IVolume>();
    }
    // Audio is enough to open: an image with audio tracks but no readable data track is returned
    // without a volume, and list then reports the missing data.
    if (!volume && !audio) {
        setError(PELK_ERROR_INCOMPATIBLE_FILE_SYSTEM,
                 u"The image file \"" + shown + u"\" holds no file system that can be read.");
        return nullptr;
    }
    return std::make_shared<COpenedImage>(path, std::move(image), std::move(volume), tracks, audio);
}

// The lock stays held during the opening, so two threads asking for one path share a single image
// and its lock; other opens wait meanwhile. Weak references let an image close once its last user
// is gone.
std::shared_ptr<COpenedImage> CImageCache::open(const std::string& path) {
    std::lock_guard guard(m_lock);
    if (const auto it = m_open.find(path); it != m_open.end()) {
        if (auto image = it->second.lock()) {
            return image;
        }
        m_open.erase(it);
    }
    auto image = openImageFile(m_host->manager(), path);
    if (image) {
        m_open[path] = image;
    }
    return image;
}

std::u16string imageSourceUri(const std::string& imagePath, const std::u16string& discPath) {
    return std::u16string(kImageScheme) + u"//" + percentEncoded(imagePath) + u"#" +
           percentEncoded(vorx::engine::utf8Of(discPath));
}

std::optional<ImageSource> parseImageSourceUri(const std::u16string& uri) {
    if (imageLowered(uri.substr(0, std::char_traits<char16_t>::length(kImageScheme))) !=
        kImageScheme) {
        return std::nullopt;
    }
    std::u16string_view rest(uri);
    rest.remove_prefix(std::char_traits<char16_t>::length(kImageScheme));
    if (rest.starts_with(u"//")) {
        rest.remove_prefix(2);
        // The authority ends at the next '/', which stays as the start of the path: it is
        // "localhost" in "//localhost/a.iso#f" and empty in "///a.iso#f". Other hosts are refused,
        // since the path is opened locally.
        const size_t slash = rest.find(u'/');
        const std::u16string_view host = rest.substr(0, slash);
        if (slash == std::u16string_view::npos || (!host.empty() && host != u"localhost")) {
            return std::nullopt;
        }
        rest.remove_prefix(slash);
    }
    const size_t hash = rest.find(u'#');
    if (hash == std::u16string_view::npos) {
        return std::nullopt;
    }
    // Decoding follows the split, so a %23 inside a path is not taken for the separator. The image
    // path must be absolute.
    auto image = percentDecoded(rest.substr(0, hash));
    auto disc = percentDecoded(rest.substr(hash + 1));
    if (!image || !disc || !image->starts_with('/') || disc->empty()) {
        return std::nullopt;
    }
    return ImageSource{std::move(*image), vorx::engine::utf16Of(*disc)};
}

}  // namespace pelk2
