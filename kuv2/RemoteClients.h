#pragma once

#include <cstdint>

#include "kuv2/RemoteServers.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"
#include "vanto/remote/RemoteStreamClient.h"

namespace kuv2::common {

// The host's stand-ins for a plug-in, and for the sources and formats it creates, that live
// in the child process: every operation is one remote call on the child's pipe (the call
// objects of RemoteServers.h), carried by the proxy's own endpoint. A proxy caches nothing,
// does not watch the child and catches nothing: every error of an exchange (CRemoteException,
// vanto::CCastError, the pipe's errors once the child has gone) reaches the caller unchanged.
// After a failed exchange the endpoint counts as broken and closes the pipe, so every later
// call, through this proxy or another one on the same pipe, fails at once.
//
// Each operation holds its endpoint's two locks for its exchange; the plug-in proxy and the
// source and format proxies of one child share the pipe but not the locks, so their users
// serialise the calls (CEncapsulatedSource and CEncapsulatedFormat do). Destroying a proxy
// sends nothing; only quit asks the child to end. Received pictures and chunks take their
// blocks from the memory manager given at construction.

class CKUVPluginClient : public IKUVPluginRemote, public vanto::CRemoteStreamClient {
public:
    // Raises CRemoteException "Remote peer is not allowed" for a pipe whose peer is not a
    // process of our user.
    CKUVPluginClient(const vanto::P<vanto::IInStream>& in, const vanto::P<vanto::IOutStream>& out,
                     const vanto::P<vanto::IMemoryManager>& memoryManager);

    vanto::String getPluginName() override;
    std::int32_t getValidTypes() override;
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
    // A new source proxy on the same pipe, or empty when the child created none.
    vanto::P<ISource> tryCreateSource(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SSourceParams* pParams) override;
    vanto::P<IFormat> tryCreateFormat(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SFormatParams* pParams) override;
    // Empty; nothing is sent.
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>& uri,
                                        const SObjectParams* pParams) override;
    vanto::String getLog() override;

private:
    const vanto::P<vanto::IInStream> m_pipeIn;
    const vanto::P<vanto::IOutStream> m_pipeOut;
    const vanto::P<vanto::IMemoryManager> m_memoryManager;
};

class CSourceClient : public ISourceServer, public vanto::CRemoteStreamClient {
public:
    CSourceClient(const vanto::P<vanto::IInStream>& in, const vanto::P<vanto::IOutStream>& out,
                  const vanto::P<vanto::IMemoryManager>& memoryManager);

    bool isOpened() override;
    void open() override;
    void close() override;
    void skipToTime(double fTimestamp) override;
    double getDuration() override;
    std::int32_t getBufferStatus() override;
    bool isEOF() override;
    void setStartTime(double fStartTime) override;
    double getStartTime() override;
    vanto::P<vanto::IURI> getURI() override;
    vanto::String getPluginName() override;

    void setMaxSize(std::int32_t nWidth, std::int32_t nHeight) override;
    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    double peekNextPictureTimestamp() override;
    // The received picture; empty when the child sent none.
    vanto::P<IKUVPicture> getNextPicture() override;
    std::int32_t getPixelAspectNum() override;
    std::int32_t getPixelAspectDen() override;
    double getFrameDuration() override;
    std::int32_t getFrameRateNum() override;
    std::int32_t getFrameRateDen() override;

    vanto::P<IAudioStreamInfos> getAudioStreamInfos() override;
    void setAudioStream(std::int32_t nAudioIndex) override;
    // A new chunk sharing the received block; empty when the child sent none.
    vanto::P<audio::IAudioChunk> getNextAudioChunk() override;
    std::int32_t getSampleRate() override;
    std::int32_t getChannelCount() override;
    std::int32_t getBytesPerSample() override;
    std::int32_t getChannelConfiguration() override;

    vanto::String getLog() override;

private:
    const vanto::P<vanto::IMemoryManager> m_memoryManager;
};

class CFormatClient : public IFormatServer, public vanto::CRemoteStreamClient {
public:
    CFormatClient(const vanto::P<vanto::IInStream>& in, const vanto::P<vanto::IOutStream>& out,
                  const vanto::P<vanto::IMemoryManager>& memoryManager);

    bool isOpened() override;
    void open() override;
    void close() override;
    vanto::P<vanto::IURI> getURI() override;
    vanto::String getPluginName() override;
    std::int64_t getEstimatedSizeBytes(double fDuration) override;

    // The block of the latest reply, kept in the proxy until the next getVideoParameter.
    const SFormatParams* getVideoParameter() override;
    void writeFrame(const vanto::P<IKUVPicture>& pPicture) override;
    std::int32_t getWantedImageType() override;

    std::int32_t getSampleRate() override;
    std::int32_t getChannelCount() override;
    std::int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    vanto::String getLog() override;

private:
    const vanto::P<vanto::IMemoryManager> m_memoryManager;
    SFormatParams m_videoParameter{};
};

}  // namespace kuv2::common
