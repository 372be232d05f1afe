#pragma once

#include <cstdint>

#include "curl/HttpBase.h"
#include "vanto/core/FrailArray.h"

namespace curl {

// Told of every chunk of a download as it arrives, on the thread that runs the transfer.
class IDownloadListener : public virtual vanto::IBase {
public:
    // contentLength is -1 when the server sent none; false asks the download to stop.
    virtual bool onDownloadData(const void* data, std::int32_t length, std::int64_t downloaded,
                                std::int64_t contentLength, double bytesPerSecond) = 0;
};

// A GET whose body goes to listeners chunk by chunk. Every listener is told of every chunk; the
// download goes on while all of them answer true.
class CHttpDownload : public CHttpBase {
public:
    CHttpDownload(const vanto::String& url, IDownloadListener* listener, bool holdListener);

    void addListener(IDownloadListener* listener, bool hold);
    void removeListener(IDownloadListener* listener);
    // Verification of the server's certificate; on unless turned off here.
    void setVerifyPeer(bool verify);
    std::int64_t getContentLength() const { return m_contentLength; }

    bool onData(const void* data, std::int32_t length) override;

private:
    vanto::P<vanto::TFrailArray<IDownloadListener>> m_listeners;
    std::int64_t m_contentLength = -1;
    bool m_contentLengthKnown = false;
};

}  // namespace curl
