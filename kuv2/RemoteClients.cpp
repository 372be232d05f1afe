#include "kuv2/RemoteClients.h"

#include "kuv2/Pictures.h"
#include "vanto/core/Exception.h"

namespace kuv2::common {

using vanto::newObject;
using vanto::P;
using vanto::String;

namespace {

// The result of callObject as the wanted kind: null stays null, another kind raises.
template <class Wanted>
Wanted* resultAs(const P<vanto::ISerializable>& result) {
    if (!result) {
        return nullptr;
    }
    auto* wanted = dynamic_cast<Wanted*>(result.get());
    if (!wanted) {
        throw vanto::CCastError(dynamic_cast<vanto::IBase*>(result.get()), typeid(Wanted));
    }
    return wanted;
}

}  // namespace

// --- plug-in ---

CKUVPluginClient::CKUVPluginClient(const P<vanto::IInStream>& in, const P<vanto::IOutStream>& out,
                                   const P<vanto::IMemoryManager>& memoryManager)
    : vanto::CRemoteStreamClient(in, out),
      m_pipeIn(in),
      m_pipeOut(out),
      m_memoryManager(memoryManager) {
    if (m_memoryManager) {
        setMemoryManager(m_memoryManager.get());
    }
}

String CKUVPluginClient::getPluginName() {
    getPluginNameFunction call;
    return callString(call);
}

std::int32_t CKUVPluginClient::getValidTypes() {
    getValidTypesFunction call;
    return callInteger(call);
}

P<IPluginExtensions> CKUVPluginClient::getValidExtensions(std::int32_t nTypes) {
    getValidExtensionsFunction call(nullptr, nTypes);
    const auto list = newObject<CPluginExtensions>();
    return P<IPluginExtensions>(resultAs<IPluginExtensions>(callObject(call, list.get())));
}

P<ISource> CKUVPluginClient::tryCreateSource(const P<vanto::IURI>& uri, std::int32_t nTypes,
                                             bool bDontCloseAfterTesting,
                                             const SSourceParams* pParams) {
    const auto proxy = newObject<CSourceClient>(m_pipeIn, m_pipeOut, m_memoryManager);
    tryCreateSourceFunction call(nullptr, uri.get(), nTypes, bDontCloseAfterTesting, pParams);
    auto* source = resultAs<ISourceServer>(callObject(call, proxy.get()));
    return P<ISource>(source);
}

P<IFormat> CKUVPluginClient::tryCreateFormat(const P<vanto::IURI>& uri, std::int32_t nTypes,
                                             bool bDontCloseAfterTesting,
                                             const SFormatParams* pParams) {
    const auto proxy = newObject<CFormatClient>(m_pipeIn, m_pipeOut, m_memoryManager);
    tryCreateFormatFunction call(nullptr, uri.get(), nTypes, bDontCloseAfterTesting, pParams);
    auto* format = resultAs<IFormatServer>(callObject(call, proxy.get()));
    return P<IFormat>(format);
}

P<vanto::IBase> CKUVPluginClient::createObject(const P<vanto::IURI>&, const SObjectParams*) {
    return nullptr;
}

String CKUVPluginClient::getLog() {
    getLogFunction call;
    return callString(call);
}

// --- source ---

CSourceClient::CSourceClient(const P<vanto::IInStream>& in, const P<vanto::IOutStream>& out,
                             const P<vanto::IMemoryManager>& memoryManager)
    : vanto::CRemoteStreamClient(in, out), m_memoryManager(memoryManager) {}

bool CSourceClient::isOpened() {
    isOpenedFunction call;
    return callBool(call);
}

void CSourceClient::open() {
    openProc call;
    this->call(call);
}

void CSourceClient::close() {
    closeProc call;
    this->call(call);
}

void CSourceClient::skipToTime(double fTimestamp) {
    skipToTimeProc call(nullptr, fTimestamp);
    this->call(call);
}

double CSourceClient::getDuration() {
    getDurationFunction call;
    return callDouble(call);
}

std::int32_t CSourceClient::getBufferStatus() {
    getBufferStatusFunction call;
    return callInteger(call);
}

bool CSourceClient::isEOF() {
    isEOFFunction call;
    return callBool(call);
}

void CSourceClient::setStartTime(double fStartTime) {
    setStartTimeProc call(nullptr, fStartTime);
    this->call(call);
}

double CSourceClient::getStartTime() {
    getStartTimeFunction call;
    return callDouble(call);
}

P<vanto::IURI> CSourceClient::getURI() {
    getURIFunction call;
    this->call(call);
    return call.result().getValue();
}

String CSourceClient::getPluginName() {
    getPluginNameFunction call;
    return callString(call);
}

void CSourceClient::setMaxSize(std::int32_t nWidth, std::int32_t nHeight) {
    setMaxSizeProc call(nullptr, nWidth, nHeight);
    this->call(call);
}

std::int32_t CSourceClient::getWidth() {
    getWidthFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getHeight() {
    getHeightFunction call;
    return callInteger(call);
}

double CSourceClient::peekNextPictureTimestamp() {
    peekNextPictureTimestampFunction call;
    return callDouble(call);
}

P<IKUVPicture> CSourceClient::getNextPicture() {
    getNextPictureFunction call;
    const auto receiver = newObject<CKUVPictureRemote>(nullptr, m_memoryManager);
    auto* remote = resultAs<CKUVPictureRemote>(callObject(call, receiver.get()));
    return remote ? remote->getPicture() : nullptr;
}

std::int32_t CSourceClient::getPixelAspectNum() {
    getPixelAspectNumFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getPixelAspectDen() {
    getPixelAspectDenFunction call;
    return callInteger(call);
}

double CSourceClient::getFrameDuration() {
    getFrameDurationFunction call;
    return callDouble(call);
}

std::int32_t CSourceClient::getFrameRateNum() {
    getFrameRateNumFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getFrameRateDen() {
    getFrameRateDenFunction call;
    return callInteger(call);
}

P<IAudioStreamInfos> CSourceClient::getAudioStreamInfos() {
    getAudioStreamInfosFunction call;
    return P<IAudioStreamInfos>(resultAs<IAudioStreamInfos>(callObject(call)));
}

void CSourceClient::setAudioStream(std::int32_t nAudioIndex) {
    setAudioStreamProc call(nullptr, nAudioIndex);
    this->call(call);
}

P<audio::IAudioChunk> CSourceClient::getNextAudioChunk() {
    getNextAudioChunkFunction call;
    const auto receiver = newObject<audio::CAudioChunkRemote>(nullptr, m_memoryManager);
    auto* remote = resultAs<audio::CAudioChunkRemote>(callObject(call, receiver.get()));
    const P<audio::IAudioChunk> received = remote ? remote->getChunk() : nullptr;
    if (!received) {
        return nullptr;
    }
    return audio::newAudioChunk(received->getTime(), received->getMemoryBlock());
}

std::int32_t CSourceClient::getSampleRate() {
    getSampleRateFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getChannelCount() {
    getChannelCountFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getBytesPerSample() {
    getBytesPerSampleFunction call;
    return callInteger(call);
}

std::int32_t CSourceClient::getChannelConfiguration() {
    getChannelConfigurationFunction call;
    return callInteger(call);
}

String CSourceClient::getLog() {
    getLogFunction call;
    return callString(call);
}

// --- format ---

CFormatClient::CFormatClient(const P<vanto::IInStream>& in, const P<vanto::IOutStream>& out,
                             const P<vanto::IMemoryManager>& memoryManager)
    : vanto::CRemoteStreamClient(in, out), m_memoryManager(memoryManager) {}

bool CFormatClient::isOpened() {
    isOpenedFunction call;
    return callBool(call);
}

void CFormatClient::open() {
    openProc call;
    this->call(call);
}

void CFormatClient::close() {
    closeProc call;
    this->call(call);
}

P<vanto::IURI> CFormatClient::getURI() {
    getURIFunction call;
    this->call(call);
    return call.result().getValue();
}

String CFormatClient::getPluginName() {
    getPluginNameFunction call;
    return callString(call);
}

std::int64_t CFormatClient::getEstimatedSizeBytes(double fDuration) {
    getEstimatedSizeBytesFunction call(nullptr, fDuration);
    this->call(call);
    return call.result().getValue();
}

const SFormatParams* CFormatClient::getVideoParameter() {
    getVideoParameterFunction call;
    this->call(call);
    m_videoParameter = call.result().getValue();
    return &m_videoParameter;
}

void CFormatClient::writeFrame(const P<IKUVPicture>& pPicture) {
    const auto remote = newObject<CKUVPictureRemote>(pPicture, getMemoryManager());
    writeFrameProc call(nullptr, remote.get());
    this->call(call);
}

std::int32_t CFormatClient::getWantedImageType() {
    getWantedImageTypeFunction call;
    return callInteger(call);
}

std::int32_t CFormatClient::getSampleRate() {
    getSampleRateFunction call;
    return callInteger(call);
}

std::int32_t CFormatClient::getChannelCount() {
    getChannelCountFunction call;
    return callInteger(call);
}

std::int32_t CFormatClient::getBytesPerSample() {
    getBytesPerSampleFunction call;
    return callInteger(call);
}

void CFormatClient::setAudioQuality(double fQuality) {
    setAudioQualityProc call(nullptr, fQuality);
    this->call(call);
}

void CFormatClient::setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) {
    setAudioBitRateProc call(nullptr, nNominal, nMin, nMax);
    this->call(call);
}

void CFormatClient::writeAudioChunk(const P<audio::IAudioChunk>& pAudioChunk) {
    const auto remote = newObject<audio::CAudioChunkRemote>(pAudioChunk, getMemoryManager());
    writeAudioChunkProc call(nullptr, remote.get());
    this->call(call);
}

String CFormatClient::getLog() {
    getLogFunction call;
    return callString(call);
}

}  // namespace kuv2::common
