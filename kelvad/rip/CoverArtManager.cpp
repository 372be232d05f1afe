/*
 * Fetches a cover picture over HTTP into a cache folder and answers with a URI of the local file.
 * The file name is derived from the address alone, so the folder itself is the index: a regular
 * file under that name is a hit, and no list is kept in memory. On a miss the body is streamed to
 * a temporary file, which takes its final name only after the status and the writing have been
 * checked. Failures give an empty pointer plus an entry in the session report.
 */
#include "kelvad/rip/CoverArtManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "portal/PortalManager.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/win32/StandardFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/32.0.1700.107 Safari/537.36";
// How much of an error answer's body the run report gets.
constexpr std::streamsize kReportedBodyBytes = 4096;

// Null when there are no app services or they have no report. The two helpers below test for this,
// so errors are then dropped silently.
CSessionReport* report() {
    IAppServices* const services = getAppServices();
    return services != nullptr ? services->GetSessionReport() : nullptr;
}

void reportError(const std::string& text) {
    if (CSessionReport* const target = report()) {
        target->AddError(text);
    }
}

void reportException(const vanto::CException& error) {
    if (CSessionReport* const target = report()) {
        target->AddVantoException(error);
    }
}

// Writes two digits per digest byte, high half first: byte 0x3f becomes "3f". The buffer has the
// largest digest size, so the loop goes by the returned length, 32 bytes for SHA-256 and thus 64
// digits.
std::string sha256Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw vanto::CException(u"The cover address could not be hashed.",
                                vanto::String(vanto::null));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

// A name no other download of this process or another one uses at the same time.
std::string temporaryName(const std::string& cacheName) {
    // The process id separates processes and the atomic counter separates threads and managers
    // within one. The third call in process 812 for "ab.jpg" gives ".ab.jpg.812-2.part".
    static std::atomic<unsigned> counter{0};
    return "." + cacheName + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           ".part";
}

// The body of one transfer, written into a file.
class CFileResponse : public curlpp::http::CHTTPBaseResponse {
public:
    explicit CFileResponse(const fs::path& file)
        : m_out(file, std::ios::binary | std::ios::trunc) {}
    bool isOpen() const { return m_out.is_open(); }
    // The body goes to disk and not to memory, so there is no text to give here; leadingText reads
    // it back from the file when an error is reported.
    vanto::String getBodyText() override { return vanto::String(); }
    std::int32_t writeBody(const void* data, std::int32_t count) override {
        m_out.write(static_cast<const char*>(data), count);
        // A failed stream stays failed, so later calls answer 0 as well and close() still sees the
        // failure.
        return m_out ? count : 0;
    }
    void complete() override { m_out.flush(); }
    // Closes the file; false when a write failed.
    bool close() {
        // Buffered bytes may reach the disk only now, so a full disk can first show here. The
        // state is therefore tested after closing.
        m_out.close();
        return !m_out.fail();
    }

private:
    std::ofstream m_out;
};

std::string leadingText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(kReportedBodyBytes), '\0');
    in.read(text.data(), kReportedBodyBytes);
    // A body shorter than the limit makes read fail, but gcount still holds what arrived: a
    // 300-byte file gives 300 characters. A file that cannot be opened gives an empty text.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

vanto::P<vanto::IURI> fileUri(const fs::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

}  // namespace

fs::path coverArtCacheFolder() {
    // The empty last component is what makes the path end with a separator; clearCache has to
    // allow for it when it looks for the folder's name.
    return fs::path(vanto::win32::cacheHome()) / "tarnwell" / "coverart" / "";
}

std::string coverArtFileName(const vanto::IURI& imageUrl) {
    std::string name = sha256Hex(imageUrl.toString().toStdString()).substr(0, 32);
    const std::string extension =
        imageUrl.hasFileName() ? fs::path(imageUrl.getFileName().toStdString()).extension().string()
                               : std::string();
    // The sizes include the dot, so ".jpg" counts as 4 and passes, while a lone "." does not. The
    // size test must come first, as std::next on an empty string would be invalid. ".JPG" is added
    // as ".jpg"; an extension that fails the test is left off.
    const bool plain = extension.size() >= 2 && extension.size() <= 6 &&
                       std::all_of(std::next(extension.begin()), extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    if (plain) {
        std::string lowered = extension;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        name += lowered;
    }
    return name;
}

CCoverArtManager::CCoverArtManager(fs::path folder) : m_folder(std::move(folder)) {
    // Creating a manager also sets the product code on the portal manager; without app services
    // this step is skipped.
    if (IAppServices* const services = getAppServices()) {
        const std::u16string code = services->GetProductCode();
        portal::getPortalManager()->setProductCode(
            vanto::String(code.c_str(), static_cast<std::int32_t>(code.size())));
    }
}

fs::path CCoverArtManager::cachePath(const vanto::IURI& imageUrl) const {
    return m_folder / coverArtFileName(imageUrl);
}

vanto::P<vanto::IURI> CCoverArtManager::findCachedCover(const vanto::IURI& imageUrl) const {
    try {
        std::error_code error;
        const fs::path candidate = cachePath(imageUrl);
        // With the error_code overload a missing or unreadable folder counts as a miss instead of
        // throwing. A directory of that name is no hit either.
        if (fs::is_regular_file(candidate, error)) {
            return fileUri(candidate);
        }
    } catch (const vanto::CException& error) {
        reportException(error);
    }
    return {};
}

// No lock is taken. Two managers that miss the same cover at once both download it, each to its
// own temporary file, and the later rename replaces the earlier file.
vanto::P<vanto::IURI> CCoverArtManager::getCoverArt(const vanto::IURI& imageUrl) {
    if (vanto::P<vanto::IURI> cached = findCachedCover(imageUrl)) {
        return cached;
    }
    // Declared outside the try block so that the cleanup after the handlers can reach it. It stays
    // empty until a temporary name has been made.
    fs::path partial;
    try {
        const fs::path target = cachePath(imageUrl);
        std::error_code error;
        // The result is not checked here, because a folder that could not be made shows up as a
        // file that does not open.
        fs::create_directories(m_folder, error);
        // The temporary file lies in the folder of the target, so the later rename stays within
        // one directory and needs no copying.
        partial = m_folder / temporaryName(target.filename().string());
        const auto response = vanto::newObject<CFileResponse>(partial);
        if (!response->isOpen()) {
            reportError("Cannot write the cover file " + partial.string());
            return {};
        }
        const vanto::P<curlpp::http::IHTTPClient> client = curlpp::http::newHTTPClient();
        client->setUserAgent(vanto::String(kUserAgent));
        client->addHeader(u"Cache-Control", u"max-age=0");
        client->addHeader(u"Connection", u"keep-alive");
        client->addHeader(u"DNT", u"1");
        const auto request = vanto::newObject<curlpp::http::CHTTPGetRequest>(imageUrl);
        const std::int32_t status = client->execute(request.get(), response.get());
        // Must come before the status test: leadingText opens the same file through a second
        // stream and would miss bytes still held in this one's buffer.
        const bool written = response->close();
        if (status != 200) {
            reportError(std::to_string(status) + " - " + leadingText(partial));
            fs::remove(partial, error);
            return {};
        }
        if (!written) {
            reportError("Cannot write the cover file " + partial.string());
            fs::remove(partial, error);
            return {};
        }
        fs::rename(partial, target, error);
        if (error) {
            // The message has to be built before the removal, which overwrites the same error
            // variable.
            reportError("Cannot store the cover file " + target.string() + ": " + error.message());
            fs::remove(partial, error);
            return {};
        }
        return fileUri(target);
    } catch (const vanto::CException& error) {
        reportException(error);
    } catch (const std::exception& error) {
        reportError(std::string("Cover download failed: ") + error.what());
    }
    // Only the exception handlers lead here; the earlier returns have dealt with their own
    // temporary file.
    if (!partial.empty()) {
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return {};
}

void CCoverArtManager::clearCache() noexcept {
    try {
        // Only a cover-art folder is emptied, never a folder that a wrong setting or an empty
        // environment made of its parent (or of the root).
        const fs::path folder = m_folder.lexically_normal();
        // A path ending in a separator has an empty file name, so the name is then taken from the
        // parent: "/c/coverart/" and "/c/coverart" both give "coverart". Normalizing first matters
        // too, since "/c/coverart/../" becomes "/c/" and is refused.
        const fs::path name =
            folder.has_filename() ? folder.filename() : folder.parent_path().filename();
        if (!folder.is_absolute() || name != "coverart") {
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    } catch (...) {
        // Errors while emptying the cache change nothing for the user.
    }
}

vanto::P<CCoverArtManager> newCoverArtManager() {
    return vanto::newObject<CCoverArtManager>();
}
