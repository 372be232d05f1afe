#include "curl/HttpDownload.h"

#include <curl/curl.h>

namespace curl {

CHttpDownload::CHttpDownload(const vanto::String& url, IDownloadListener* listener,
                             bool holdListener)
    : m_listeners(vanto::newObject<vanto::TFrailArray<IDownloadListener>>()) {
    setURL(url);
    if (listener != nullptr) {
        m_listeners->add(listener, holdListener);
    }
}

void CHttpDownload::addListener(IDownloadListener* listener, bool hold) {
    m_listeners->add(listener, hold);
}

void CHttpDownload::removeListener(IDownloadListener* listener) {
    m_listeners->remove(listener);
}

void CHttpDownload::setVerifyPeer(bool verify) {
    checkResult(__LINE__, "CHttpDownload",
                curl_easy_setopt(getHandle(), CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L));
}

bool CHttpDownload::onData(const void* data, std::int32_t length) {
    if (!m_contentLengthKnown) {
        m_contentLengthKnown = true;
        const vanto::String text = getResponseHeader("Content-Length");
        std::int32_t consumed = 0;
        try {
            m_contentLength = text.isNull() ? -1 : vanto::String::parseInt64Prefix(text, &consumed);
        } catch (const vanto::CParseError&) {
            m_contentLength = -1;
        }
    }
    curl_off_t downloaded = 0;
    curl_off_t speed = 0;
    checkResult(__LINE__, "CHttpDownload",
                curl_easy_getinfo(getHandle(), CURLINFO_SIZE_DOWNLOAD_T, &downloaded));
    checkResult(__LINE__, "CHttpDownload",
                curl_easy_getinfo(getHandle(), CURLINFO_SPEED_DOWNLOAD_T, &speed));
    bool result = true;
    for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
        if (const vanto::PFrail<IDownloadListener> listener = m_listeners->get(i)) {
            result = listener->onDownloadData(data, length, downloaded, m_contentLength,
                                              static_cast<double>(speed)) &&
                     result;
        }
    }
    return result;
}

}  // namespace curl
