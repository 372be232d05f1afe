#include "portal/UpdateDownloadManager.h"

#include "curlpp/CurlException.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PackageSignature.h"
#include "portal/PortalSettings.h"
#include "vanto/core/System.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/VariantContainers.h"

namespace portal {

namespace {

// The whole content of a local file; empty when it cannot be read.
std::string contentOf(const vanto::IURI& file) {
    try {
        const vanto::P<vanto::IInStream> in =
            vanto::getStreamManager()->createInStream(file, vanto::kShareRead);
        const std::int64_t size = in->getSize();
        if (size <= 0 || size > (std::int64_t{64} << 20)) {
            return {};
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in->readFully(bytes.data(), static_cast<std::int32_t>(size));
        in->close();
        return bytes;
    } catch (const vanto::CException&) {
        return {};
    }
}

void removeFile(const vanto::P<vanto::IURI>& file) {
    if (file && vanto::getSystem()->fileExists(*file)) {
        vanto::getSystem()->deleteFile(*file);
    }
}

}  // namespace

CUpdateDownloadManager::~CUpdateDownloadManager() {
    for (const auto& entry : m_downloads) {
        removeFile(entry.second);
    }
    if (m_folder && vanto::getSystem()->folderExists(*m_folder)) {
        vanto::getSystem()->deleteFolder(*m_folder);
    }
}

vanto::P<vanto::IURI> CUpdateDownloadManager::download(const vanto::String& productNumber,
                                                       const vanto::String& fileName) {
    const auto found = m_downloads.find(fileName.toStdU16String());
    if (found != m_downloads.end() && vanto::getSystem()->fileExists(*found->second)) {
        return found->second;
    }
    return fetch(productNumber, fileName);
}

vanto::P<vanto::IURI> CUpdateDownloadManager::downloadVerified(const vanto::String& productNumber,
                                                               const vanto::String& fileName) {
    if (readPortalSetting(kSettingPackageKey).isEmpty()) {
        return nullptr;
    }
    const vanto::String signatureName = fileName + u".sig";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const vanto::P<vanto::IURI> file = download(productNumber, fileName);
        const vanto::P<vanto::IURI> signature =
            file ? download(productNumber, signatureName) : nullptr;
        if (file && signature && verifies(*file, *signature)) {
            return file;
        }
        forget(fileName);
        forget(signatureName);
        if (!file || !signature) {
            break;
        }
    }
    return nullptr;
}

vanto::P<vanto::IURI> CUpdateDownloadManager::fetch(const vanto::String& productNumber,
                                                    const vanto::String& fileName) {
    const vanto::String host = readPortalSetting(kSettingUpdateHost);
    if (host.isEmpty()) {
        return nullptr;
    }
    const auto data = vanto::newObject<vanto::CVariantMap>();
    data->setString(u"productnumber", productNumber.isNull() ? vanto::String(u"") : productNumber);
    data->setString(u"filename", fileName);
    const vanto::String json = vanto::jsonValueToString(data, false);

    if (!m_folder || !vanto::getSystem()->folderExists(*m_folder)) {
        m_folder = vanto::getSystem()->createUniqueTempFolder(u"zubdl_", u"");
    }
    const vanto::P<vanto::IURI> target =
        vanto::getSystem()->createUniqueFile(*m_folder, u"zubdl_", fileName);
    std::int32_t status = 0;
    try {
        const vanto::P<vanto::IOutStream> out = vanto::getStreamManager()->createOutStream(
            *target, vanto::kShareNone, vanto::kCreateAnew, false);
        const auto request = vanto::newObject<curlpp::http::CHTTPFormPostRequest>(
            vanto::CURI(vanto::String(u"https://") + host + u"/download"));
        request->addFormData(u"data", json);
        const auto response = vanto::newObject<curlpp::http::CHTTPResponse>(out);
        status = curlpp::http::newHTTPClient()->execute(request.get(), response.get());
        out->close();
    } catch (const vanto::CException&) {
        // A transfer or HTTP error: no copy.
        status = -1;
    }
    if (status != 200) {
        removeFile(target);
        return nullptr;
    }
    m_downloads[fileName.toStdU16String()] = target;
    return target;
}

bool CUpdateDownloadManager::verifies(const vanto::IURI& file, const vanto::IURI& signature) const {
    const std::string content = contentOf(file);
    return !content.empty() && verifyEd25519Signature(content, contentOf(signature),
                                                      readPortalSetting(kSettingPackageKey));
}

void CUpdateDownloadManager::forget(const vanto::String& fileName) {
    const auto found = m_downloads.find(fileName.toStdU16String());
    if (found != m_downloads.end()) {
        removeFile(found->second);
        m_downloads.erase(found);
    }
}

}  // namespace portal
