#include "kelvad/skin/SkinPackageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "kelvad/support/AppServices.h"

namespace {

namespace fs = std::filesystem;

struct SUnzipCloser {
    void operator()(void* file) const { unzClose(file); }
};
using CUnzipPtr = std::unique_ptr<void, SUnzipCloser>;

// "Made by" host system of a zip entry that carries Unix mode bits.
constexpr unsigned kHostUnix = 3;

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
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    std::size_t start = 0;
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

bool listSkinPackage(const std::string& package, std::vector<SSkinPackageEntry>& entries) {
    entries.clear();
    const CUnzipPtr zip(unzOpen64(package.c_str()));
    if (!zip) {
        // An archive of no entries is only its end record, which the zip library refuses.
        std::ifstream in(fs::u8path(package), std::ios::binary);
        char head[4] = {};
        in.read(head, 4);
        return in.gcount() == 4 && std::string(head, 4) == std::string("PK\x05\x06", 4);
    }
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK;
         status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            return false;
        }
        SSkinPackageEntry entry;
        entry.name.assign(name, std::min<std::size_t>(info.size_filename, sizeof name - 1));
        const std::string normal = normalisedSkinPackageName(entry.name);
        entry.folder = !normal.empty() && normal.back() == '/';
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        entry.link = (info.version >> 8) == kHostUnix && S_ISLNK(mode);
        entries.push_back(entry);
    }
    return true;
}

bool readSkinPackageEntry(const std::string& package, const std::string& name,
                          std::string& content) {
    content.clear();
    const CUnzipPtr zip(unzOpen64(package.c_str()));
    if (!zip || unzLocateFile(zip.get(), name.c_str(), 1) != UNZ_OK ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        return false;
    }
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0) {
        content.append(buffer, static_cast<std::size_t>(got));
    }
    // Closing checks the CRC of what was read.
    const int closed = unzCloseCurrentFile(zip.get());
    return got == 0 && closed == UNZ_OK;
}

bool writeSkinPackageFile(const std::string& folder, const std::string& target) {
    std::error_code error;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(fs::u8path(folder), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            files.push_back(it->path().lexically_relative(fs::u8path(folder)).generic_string());
        }
    }
    if (error) {
        return false;
    }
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
        if (fs::create_directory(fs::u8path(root + name), error) && !error) {
            return root + name + "/";
        }
    }
    return {};
}

bool makerSkinsAllowed() {
    IAppServices* const services = getAppServices();
    return services != nullptr && services->GetProfileInt(u"General", u"QuilmontSkin", 0) != 0;
}
