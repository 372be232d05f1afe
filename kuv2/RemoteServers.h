#pragma once

#include <cstdint>

#include "kuv2/AudioChunk.h"
#include "kuv2/Format.h"
#include "kuv2/Picture.h"
#include "kuv2/Plugin.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/RemoteCallObjects.h"
#include "kuv2/Source.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/remote/RemoteVar.h"

// The vocabulary of the child-process boundary: the three server interfaces that a plug-in,
// a source and a format answer across the pipe, and one call object per operation, nested in
// the interface that names it (operation name + "Function" for a call with a result, + "Proc"
// for one without). The operation name and the parameter names and kinds in wire order are
// the protocol; both ends build the same objects. Each call object's constructor takes the
// target (null on the host) and the argument values in wire order.
//
// Wire forms (vanto/remote): named Bool, Integer, Integer64, Double, String and Object
// variables; URI and Block variables carry no name. Blocks travel as their size and raw
// bytes: SSourceParams 32, SFormatParams 120 bytes. Pictures cross as CKUVPictureRemote,
// chunks as audio::CAudioChunkRemote, extension lists as CPluginExtensions, created sources and
// formats as a server reference with an empty body. Audio stream infos have no receiving form
// on the host: the child always answers them absent.
namespace kuv2::common {

using CRemoteVarSourceParams = vanto::CRemoteVarStruct<SSourceParams>;
using CRemoteVarFormatParams = vanto::CRemoteVarStruct<SFormatParams>;

// A plug-in served in the child.
class IKUVPluginRemote : public virtual IKUVPlugin {
public:
    // The log text that the child has collected.
    virtual vanto::String getLog() = 0;

    class getLogFunction;
    class getPluginNameFunction;
    class getValidTypesFunction;
    class getValidExtensionsFunction;
    class tryCreateSourceFunction;
    class tryCreateFormatFunction;
};

// A source served in the child. It crosses the pipe as an object with an empty body.
class ISourceServer : public virtual IVideoSource,
                      public virtual IAudioSource,
                      public virtual vanto::ISerializable {
public:
    virtual vanto::String getLog() = 0;

    void serialize(vanto::IDataOutStream&) const override {}
    bool deserialize(vanto::IDataInStream&) override { return true; }

    class getLogFunction;
    class isOpenedFunction;
    class openProc;
    class closeProc;
    class skipToTimeProc;
    class getDurationFunction;
    class getBufferStatusFunction;
    class isEOFFunction;
    class setStartTimeProc;
    class getStartTimeFunction;
    class getURIFunction;
    class getPluginNameFunction;
    class setMaxSizeProc;
    class getWidthFunction;
    class getHeightFunction;
    class peekNextPictureTimestampFunction;
    class getNextPictureFunction;
    class getPixelAspectNumFunction;
    class getPixelAspectDenFunction;
    class getFrameDurationFunction;
    class getFrameRateNumFunction;
    class getFrameRateDenFunction;
    class getAudioStreamInfosFunction;
    class setAudioStreamProc;
    class getNextAudioChunkFunction;
    class getSampleRateFunction;
    class getChannelCountFunction;
    class getBytesPerSampleFunction;
    class getChannelConfigurationFunction;
};

// A format served in the child. It crosses the pipe as an object with an empty body.
class IFormatServer : public virtual IVideoFormat,
                      public virtual IAudioFormat,
                      public virtual vanto::ISerializable {
public:
    virtual vanto::String getLog() = 0;

    void serialize(vanto::IDataOutStream&) const override {}
    bool deserialize(vanto::IDataInStream&) override { return true; }

    class getLogFunction;
    class isOpenedFunction;
    class openProc;
    class closeProc;
    class getURIFunction;
    class getPluginNameFunction;
    class getEstimatedSizeBytesFunction;
    class getVideoParameterFunction;
    class writeFrameProc;
    class getWantedImageTypeFunction;
    class getSampleRateFunction;
    class getChannelCountFunction;
    class getBytesPerSampleFunction;
    class setAudioQualityProc;
    class setAudioBitRateProc;
    class writeAudioChunkProc;
};

// --- plug-in calls ---

#define KUV2_GETTER(Owner, Class, Var)                               \
    class Owner::Class : public TGetterFunction<Owner, vanto::Var> { \
    public:                                                          \
        explicit Class(Owner* target = nullptr);                     \
    }

KUV2_GETTER(IKUVPluginRemote, getLogFunction, CRemoteVarString);
KUV2_GETTER(IKUVPluginRemote, getPluginNameFunction, CRemoteVarString);
KUV2_GETTER(IKUVPluginRemote, getValidTypesFunction, CRemoteVarInteger);

class IKUVPluginRemote::getValidExtensionsFunction
    : public TServedFunction<IKUVPluginRemote, vanto::CRemoteVarObject> {
public:
    getValidExtensionsFunction(IKUVPluginRemote* target, std::int32_t nTypes);
    vanto::P<vanto::CRemoteVarInteger> types;
};

class IKUVPluginRemote::tryCreateSourceFunction
    : public TServedFunction<IKUVPluginRemote, vanto::CRemoteVarObject> {
public:
    // The block is the caller's, copied for its stated size (null: zeros).
    tryCreateSourceFunction(IKUVPluginRemote* target, const vanto::IURI* uri, std::int32_t nTypes,
                            bool bDontCloseAfterTesting, const SSourceParams* pParams);
    vanto::P<vanto::CRemoteVarURI> uri;
    vanto::P<vanto::CRemoteVarInteger> types;
    vanto::P<vanto::CRemoteVarBool> dontClose;
    vanto::P<CRemoteVarSourceParams> params;
};

class IKUVPluginRemote::tryCreateFormatFunction
    : public TServedFunction<IKUVPluginRemote, vanto::CRemoteVarObject> {
public:
    tryCreateFormatFunction(IKUVPluginRemote* target, const vanto::IURI* uri, std::int32_t nTypes,
                            bool bDontCloseAfterTesting, const SFormatParams* pParams);
    vanto::P<vanto::CRemoteVarURI> uri;
    vanto::P<vanto::CRemoteVarInteger> types;
    vanto::P<vanto::CRemoteVarBool> dontClose;
    vanto::P<CRemoteVarFormatParams> params;
};

// --- source calls ---

KUV2_GETTER(ISourceServer, getLogFunction, CRemoteVarString);
KUV2_GETTER(ISourceServer, isOpenedFunction, CRemoteVarBool);
KUV2_GETTER(ISourceServer, getDurationFunction, CRemoteVarDouble);
KUV2_GETTER(ISourceServer, getBufferStatusFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, isEOFFunction, CRemoteVarBool);
KUV2_GETTER(ISourceServer, getStartTimeFunction, CRemoteVarDouble);
KUV2_GETTER(ISourceServer, getPluginNameFunction, CRemoteVarString);
KUV2_GETTER(ISourceServer, getWidthFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getHeightFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, peekNextPictureTimestampFunction, CRemoteVarDouble);
KUV2_GETTER(ISourceServer, getPixelAspectNumFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getPixelAspectDenFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getFrameDurationFunction, CRemoteVarDouble);
KUV2_GETTER(ISourceServer, getFrameRateNumFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getFrameRateDenFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getSampleRateFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getChannelCountFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getBytesPerSampleFunction, CRemoteVarInteger);
KUV2_GETTER(ISourceServer, getChannelConfigurationFunction, CRemoteVarInteger);

class ISourceServer::openProc : public TServedProc<ISourceServer> {
public:
    explicit openProc(ISourceServer* target = nullptr);
};
class ISourceServer::closeProc : public TServedProc<ISourceServer> {
public:
    explicit closeProc(ISourceServer* target = nullptr);
};
class ISourceServer::skipToTimeProc : public TServedProc<ISourceServer> {
public:
    skipToTimeProc(ISourceServer* target, double fTimestamp);
    vanto::P<vanto::CRemoteVarDouble> timestamp;
};
class ISourceServer::setStartTimeProc : public TServedProc<ISourceServer> {
public:
    setStartTimeProc(ISourceServer* target, double fStartTime);
    vanto::P<vanto::CRemoteVarDouble> startTime;
};
class ISourceServer::setMaxSizeProc : public TServedProc<ISourceServer> {
public:
    setMaxSizeProc(ISourceServer* target, std::int32_t nWidth, std::int32_t nHeight);
    vanto::P<vanto::CRemoteVarInteger> width;
    vanto::P<vanto::CRemoteVarInteger> height;
};
class ISourceServer::setAudioStreamProc : public TServedProc<ISourceServer> {
public:
    setAudioStreamProc(ISourceServer* target, std::int32_t nAudioIndex);
    vanto::P<vanto::CRemoteVarInteger> index;
};
class ISourceServer::getURIFunction : public TServedFunction<ISourceServer, vanto::CRemoteVarURI> {
public:
    explicit getURIFunction(ISourceServer* target = nullptr);
};
// The picture crosses as a CKUVPictureRemote; the host places the receiving one.
class ISourceServer::getNextPictureFunction
    : public TServedFunction<ISourceServer, vanto::CRemoteVarObject> {
public:
    explicit getNextPictureFunction(ISourceServer* target = nullptr);
};
class ISourceServer::getAudioStreamInfosFunction
    : public TServedFunction<ISourceServer, vanto::CRemoteVarObject> {
public:
    explicit getAudioStreamInfosFunction(ISourceServer* target = nullptr);
};
// The chunk crosses as a CAudioChunkRemote; the host places the receiving one.
class ISourceServer::getNextAudioChunkFunction
    : public TServedFunction<ISourceServer, vanto::CRemoteVarObject> {
public:
    explicit getNextAudioChunkFunction(ISourceServer* target = nullptr);
};

// --- format calls ---

KUV2_GETTER(IFormatServer, getLogFunction, CRemoteVarString);
KUV2_GETTER(IFormatServer, isOpenedFunction, CRemoteVarBool);
KUV2_GETTER(IFormatServer, getPluginNameFunction, CRemoteVarString);
KUV2_GETTER(IFormatServer, getWantedImageTypeFunction, CRemoteVarInteger);
KUV2_GETTER(IFormatServer, getSampleRateFunction, CRemoteVarInteger);
KUV2_GETTER(IFormatServer, getChannelCountFunction, CRemoteVarInteger);
KUV2_GETTER(IFormatServer, getBytesPerSampleFunction, CRemoteVarInteger);

#undef KUV2_GETTER

class IFormatServer::openProc : public TServedProc<IFormatServer> {
public:
    explicit openProc(IFormatServer* target = nullptr);
};
class IFormatServer::closeProc : public TServedProc<IFormatServer> {
public:
    explicit closeProc(IFormatServer* target = nullptr);
};
class IFormatServer::getURIFunction : public TServedFunction<IFormatServer, vanto::CRemoteVarURI> {
public:
    explicit getURIFunction(IFormatServer* target = nullptr);
};
class IFormatServer::getEstimatedSizeBytesFunction
    : public TServedFunction<IFormatServer, vanto::CRemoteVarInteger64> {
public:
    getEstimatedSizeBytesFunction(IFormatServer* target, double fDuration);
    vanto::P<vanto::CRemoteVarDouble> duration;
};
class IFormatServer::getVideoParameterFunction
    : public TServedFunction<IFormatServer, CRemoteVarFormatParams> {
public:
    explicit getVideoParameterFunction(IFormatServer* target = nullptr);
};
// The picture crosses as a CKUVPictureRemote: the host wraps the caller's, the child reads
// into the one it was built with.
class IFormatServer::writeFrameProc : public TServedProc<IFormatServer> {
public:
    writeFrameProc(IFormatServer* target, IKUVPictureRemote* pPicture);
    vanto::P<vanto::CRemoteVarObject> picture;
};
class IFormatServer::setAudioQualityProc : public TServedProc<IFormatServer> {
public:
    setAudioQualityProc(IFormatServer* target, double fQuality);
    vanto::P<vanto::CRemoteVarDouble> quality;
};
class IFormatServer::setAudioBitRateProc : public TServedProc<IFormatServer> {
public:
    setAudioBitRateProc(IFormatServer* target, std::int32_t nNominal, std::int32_t nMin,
                        std::int32_t nMax);
    vanto::P<vanto::CRemoteVarInteger> nominal;
    vanto::P<vanto::CRemoteVarInteger> minimum;
    vanto::P<vanto::CRemoteVarInteger> maximum;
};
// The chunk crosses as a CAudioChunkRemote, as writeFrame's picture does.
class IFormatServer::writeAudioChunkProc : public TServedProc<IFormatServer> {
public:
    writeAudioChunkProc(IFormatServer* target, audio::CAudioChunkRemote* pAudioChunk);
    vanto::P<vanto::CRemoteVarObject> chunk;
};

}  // namespace kuv2::common
