/*
 * Reads, checks and writes skin packages as zip archives. Opening a package builds two parallel
 * lists, the entries shown to callers and the zip objects behind them, and a later read uses the
 * entry's index to find its object and stream the data. Writing runs the other way: the files
 * below a folder are listed, sorted, packed into a part file and renamed to the target. Name
 * checking is a separate step that open and read do not perform, so the caller has to do it before
 * extracting.
 */
#include "kelvad/skin/SkinPackageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <minizip/zip.h>

#include "kelvad/support/AppServices.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ZipReader.h"

namespace {

namespace fs = std::filesystem;

// "Made by" host system of a zip entry that carries Unix mode bits.
constexpr unsigned kHostUnix = 3;

// For "a.twskin" and the random value 0x1a2b the result is "a.twskin.00001a2b.part". The suffix
// has 14 characters, which fit the 16-byte buffer with the terminator. The part file lies in the
// target's folder, so the final rename stays within one directory.
std::string partName(const std::string& target) {
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    return target + suffix;
}

}  // namespace

std::string normalisedSkinPackageName(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool isSafeSkinPackageName(const std::string& raw) {
    const std::string name = normalisedSkinPackageName(raw);
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    // Refuses "C:/x" as well as "C:x", since both begin with a drive letter.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    std::size_t start = 0;
    // The "<=" lets the loop reach the empty part after a trailing slash. "a/b/" has size 4 and
    // yields "a", "b" and an empty part that ends at 4, which is accepted. "a//b" yields an empty
    // part that ends at 2, short of the size, and is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        // A trailing "/" marks a folder; any other empty part, ".", ".." is refused.
        if (part == ".." || part == "." || (part.empty() && end != name.size())) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

CSkinPackageReader::CSkinPackageReader() = default;

CSkinPackageReader::~CSkinPackageReader() = default;

bool CSkinPackageReader::open(const std::string& package) {
    using vanto::archive::zip::CZipFileObject;
    using vanto::archive::zip::CZipReader;
    // Entries copied from an earlier package must not be used after this point, because their
    // index would refer to the new package's objects.
    m_entries.clear();
    m_objects.clear();
    try {
        m_reader = vanto::newObject<CZipReader>();
        m_reader->load(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(package)));
        m_reader->reset();
        while (m_reader->hasMore()) {
            const vanto::P<CZipFileObject> object(
                vanto::interfaceCast<CZipFileObject>(m_reader->next().get()));
            if (!object) {
                return false;
            }
            const vanto::archive::zip::SZipEntryPlace& place = object->getPlace();
            SSkinPackageEntry entry;
            entry.name = place.name;
            const std::string normal = normalisedSkinPackageName(entry.name);
            entry.folder = !normal.empty() && normal.back() == '/';
            const unsigned mode = place.externalAttributes >> 16;
            // The high byte of madeBy names the host system, and the high 16 bits of the external
            // attributes hold the Unix mode. The mode is evaluated only for Unix entries, as other
            // hosts give those bits no such meaning.
            entry.link = (place.madeBy >> 8) == kHostUnix && S_ISLNK(mode);
            // Taken before the push, so the index equals the object's position in m_objects; both
            // lists must grow together.
            entry.index = m_objects.size();
            m_objects.push_back(object);
            m_entries.push_back(std::move(entry));
        }
        return true;
    } catch (...) {
        // Returns the reader to its unopened state, in which read gives false because m_reader is
        // null.
        m_entries.clear();
        m_objects.clear();
        m_reader = nullptr;
        return false;
    }
}

bool CSkinPackageReader::read(const SSkinPackageEntry& entry, std::string& content) {
    content.clear();
    if (!m_reader || entry.index >= m_objects.size()) {
        return false;
    }
    try {
        const vanto::P<vanto::IURI> uri = m_objects[entry.index]->getUri();
        const vanto::P<vanto::archive::IArchiveInStream> in = m_reader->createInStream(*uri);
        if (!in) {
            return false;
        }
        // The read that reaches the end checks the size and the CRC-32 and raises on a mismatch.
        char buffer[65536];
        for (std::int32_t got; (got = in->read(buffer, sizeof buffer)) > 0;) {
            content.append(buffer, static_cast<std::size_t>(got));
        }
        in->close();
        return true;
    } catch (...) {
        // Drops what was gathered before the error, so a caller does not get the first part of a
        // damaged entry.
        content.clear();
        return false;
    }
}

bool writeSkinPackageFile(const std::string& folder, const std::string& target) {
    std::error_code error;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(fs::u8path(folder), error), end; !error && it != end;
         it.increment(error)) {
        // is_regular_file follows links and is true for a link to a file, so the second test is
        // what keeps links out.
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            files.push_back(it->path().lexically_relative(fs::u8path(folder)).generic_string());
        }
    }
    if (error) {
        return false;
    }
    // Directory iteration has no defined order; sorting gives the same entry order for the same
    // files.
    std::sort(files.begin(), files.end());
    const std::string part = partName(target);
    zipFile zip = zipOpen64(part.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool written = true;
    for (const std::string& name : files) {
        std::ifstream in(fs::u8path(folder + name), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        zip_fileinfo info{};
        // Regular file, rw-r--r--, made on Unix.
        info.external_fa = (0100644u << 16);
        if (!in.good() && !in.eof()) {
            written = false;
            break;
        }
        // The host value 3 shifted left by 8 gives 0x0300, whose high byte is the one open
        // compares with kHostUnix. This marks the mode bits set above as Unix ones.
        if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, kHostUnix << 8, 0,
                                    content.size() >= 0xFFFFFFFFu) != ZIP_OK ||
            zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            written = false;
            break;
        }
    }
    // Closed even after a failed entry, because this finishes the archive and releases the file
    // before it is removed or renamed. A failure here counts as a failed write, since the central
    // directory is written on closing.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        written = false;
    }
    if (!written) {
        fs::remove(part, error);
        return false;
    }
    fs::rename(part, fs::u8path(target), error);
    if (error) {
        fs::remove(part, error);
        return false;
    }
    return true;
}

std::string newSkinPackageFolder(const std::string& root) {
    std::random_device random;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "userskin_%08x", static_cast<unsigned>(random()));
        std::error_code error;
        // create_directory returns false without an error when the name is already taken, so a
        // collision leads to another random name instead of sharing a folder. After 64 failed
        // attempts the result is empty.
        if (fs::create_directory(fs::u8path(root + name), error) && !error) {
            return root + name + "/";
        }
    }
    return {};
}

bool makerSkinsAllowed() {
    IAppServices* const services = getAppServices();
    // Without application services the setting counts as off.
    return services != nullptr && services->GetProfileInt(u"General", u"QuilmontSkin", 0) != 0;
}
