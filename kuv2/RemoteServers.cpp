/*
 * Defines the call objects that carry plug-in, source and format operations over the process
 * boundary. Each constructor hands its base the target, the operation name and a body, then
 * registers its parameters with addParam. When a body runs, it reads the arguments back from those
 * parameter variables, calls the matching method on the target and, for a function, stores the
 * answer in result(). Objects that cannot cross as they are get wrapped in a remote form on the
 * way out and unwrapped on the way in. A separate per-thread marker records whether the last noted
 * call was a procedure or a function.
 */
#include "kuv2/RemoteServers.h"

#include <cstring>

#include "kuv2/Pictures.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"

namespace kuv2::common {

using vanto::CRemoteVarBool;
using vanto::CRemoteVarDouble;
using vanto::CRemoteVarInteger;
using vanto::CRemoteVarObject;
using vanto::CRemoteVarURI;
using vanto::newObject;
using vanto::P;
using vanto::String;

namespace {

// Kept per thread, so calls served on one thread do not disturb what another thread reads back.
thread_local int t_servedCall = 0;  // 0 none, 1 procedure, 2 function

// Narrows an object to the interface the wire needs. Null passes through as null, so an absent
// object stays a legal answer; only a real object of the wrong type raises the cast error.
template <class Wanted, class Object>
Wanted* mustBe(Object* object) {
    auto* wanted = dynamic_cast<Wanted*>(object);
    if (object && !wanted) {
        throw vanto::CCastError(dynamic_cast<vanto::IBase*>(object), typeid(Wanted));
    }
    return wanted;
}

// The block sent for a source: the caller's, copied for its stated size; without one, 32
// zero bytes.
SSourceParams sourceBlock(const SSourceParams* given) {
    if (given) {
        return copySourceParams(given);
    }
    SSourceParams zero;
    // Clears the whole object, padding included. The block travels as raw bytes, so anything left
    // unset here would be sent as it happened to lie in memory.
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    return zero;
}

}  // namespace

// False covers two states: the last noted call was a procedure, or nothing has been noted since
// the last reset.
bool lastServedCallWasFunction() {
    return t_servedCall == 2;
}

void resetServedCall() {
    t_servedCall = 0;
}

// Overwrites the earlier mark, so only the latest call on this thread is remembered.
void noteServedCall(bool function) {
    t_servedCall = function ? 2 : 1;
}

// --- plug-in ---

IKUVPluginRemote::getLogFunction::getLogFunction(IKUVPluginRemote* target)
    : TGetterFunction(target, "getLog", [](IKUVPluginRemote& t) { return t.getLog(); }) {}
// A getter has no parameters, so its body is just the method call whose return value
// TGetterFunction receives.
IKUVPluginRemote::getPluginNameFunction::getPluginNameFunction(IKUVPluginRemote* target)
    : TGetterFunction(target, "getPluginName",
                      [](IKUVPluginRemote& t) { return t.getPluginName(); }) {}
IKUVPluginRemote::getValidTypesFunction::getValidTypesFunction(IKUVPluginRemote* target)
    : TGetterFunction(target, "getValidTypes",
                      [](IKUVPluginRemote& t) { return t.getValidTypes(); }) {}

// The body reads the types member, which is initialised after the base that receives the body. It
// may therefore run only once construction is complete.
IKUVPluginRemote::getValidExtensionsFunction::getValidExtensionsFunction(IKUVPluginRemote* target,
                                                                         std::int32_t nTypes)
    : TServedFunction(
          target, "getValidExtensions",
          [](IKUVPluginRemote& t, TServedFunction& self) {
              // The body is handed the base type. The downcast holds because this lambda is given
              // only to the base of this same class; copying it into another call object means
              // changing the cast too.
              auto& me = static_cast<getValidExtensionsFunction&>(self);
              // The local handle keeps the list alive while its raw pointer is passed to the
              // result.
              const P<IPluginExtensions> list = t.getValidExtensions(me.types->getValue());
              me.result().setObject(list.get());
          },
          nullptr),
      types(addParam<CRemoteVarInteger>(String("nTypes"), nTypes)) {}

// The addParam calls run in the order the members are declared in the header, whatever order this
// initialiser list shows. Moving a field there changes the order in which parameters are
// registered, and both ends must agree on it.
IKUVPluginRemote::tryCreateSourceFunction::tryCreateSourceFunction(IKUVPluginRemote* target,
                                                                   const vanto::IURI* uriValue,
                                                                   std::int32_t nTypes,
                                                                   bool bDontCloseAfterTesting,
                                                                   const SSourceParams* pParams)
    : TServedFunction(
          target, "tryCreateSource",
          [](IKUVPluginRemote& t, TServedFunction& self) {
              auto& me = static_cast<tryCreateSourceFunction&>(self);
              // A local copy gives the plug-in a block with a stable address. It ends with this
              // body, so the pointer is good only for the duration of the call.
              const SSourceParams block = me.params->getValue();
              const P<ISource> source = t.tryCreateSource(me.uri->getValue(), me.types->getValue(),
                                                          me.dontClose->getValue(), &block);
              // A created source must also be an ISourceServer, because that is the form that can
              // be serialised. A plain ISource throws here, while null, meaning no source was
              // created, is passed on.
              me.result().setObject(mustBe<ISourceServer>(source.get()));
          },
          nullptr),
      uri(addParam<CRemoteVarURI>(String("uri"), uriValue)),
      types(addParam<CRemoteVarInteger>(String("nTypes"), nTypes)),
      dontClose(addParam<CRemoteVarBool>(String("bDontCloseAfterTesting"), bDontCloseAfterTesting)),
      params(addParam<CRemoteVarSourceParams>(String("pParams"), sourceBlock(pParams))) {}

// Follows tryCreateSource step by step, with the same four parameters in the same order. The
// difference is the block: a missing one is left to copyFormatParams rather than to a local
// helper.
IKUVPluginRemote::tryCreateFormatFunction::tryCreateFormatFunction(IKUVPluginRemote* target,
                                                                   const vanto::IURI* uriValue,
                                                                   std::int32_t nTypes,
                                                                   bool bDontCloseAfterTesting,
                                                                   const SFormatParams* pParams)
    : TServedFunction(
          target, "tryCreateFormat",
          [](IKUVPluginRemote& t, TServedFunction& self) {
              auto& me = static_cast<tryCreateFormatFunction&>(self);
              const SFormatParams block = me.params->getValue();
              const P<IFormat> format = t.tryCreateFormat(me.uri->getValue(), me.types->getValue(),
                                                          me.dontClose->getValue(), &block);
              // As with sources, a format that is not an IFormatServer throws instead of being
              // sent, and null goes through as the answer.
              me.result().setObject(mustBe<IFormatServer>(format.get()));
          },
          nullptr),
      uri(addParam<CRemoteVarURI>(String("uri"), uriValue)),
      types(addParam<CRemoteVarInteger>(String("nTypes"), nTypes)),
      dontClose(addParam<CRemoteVarBool>(String("bDontCloseAfterTesting"), bDontCloseAfterTesting)),
      params(addParam<CRemoteVarFormatParams>(String("pParams"), copyFormatParams(pParams))) {}

// --- source ---

#define KUV2_SOURCE_GETTER(Class, name, call)          \
    ISourceServer::Class::Class(ISourceServer* target) \
        : TGetterFunction(target, name, [](ISourceServer& t) { return t.call(); }) {}

// Each row defines the constructor of a class that the header declares with KUV2_GETTER, where the
// result's wire kind is chosen. A new getter needs both entries, and the method's return type has
// to suit that kind. The quoted name is part of the protocol, so renaming the C++ method must not
// change it.
KUV2_SOURCE_GETTER(getLogFunction, "getLog", getLog)
KUV2_SOURCE_GETTER(isOpenedFunction, "isOpened", isOpened)
KUV2_SOURCE_GETTER(getDurationFunction, "getDuration", getDuration)
KUV2_SOURCE_GETTER(getBufferStatusFunction, "getBufferStatus", getBufferStatus)
KUV2_SOURCE_GETTER(isEOFFunction, "isEOF", isEOF)
KUV2_SOURCE_GETTER(getStartTimeFunction, "getStartTime", getStartTime)
KUV2_SOURCE_GETTER(getPluginNameFunction, "getPluginName", getPluginName)
KUV2_SOURCE_GETTER(getWidthFunction, "getWidth", getWidth)
KUV2_SOURCE_GETTER(getHeightFunction, "getHeight", getHeight)
KUV2_SOURCE_GETTER(peekNextPictureTimestampFunction, "peekNextPictureTimestamp",
                   peekNextPictureTimestamp)
KUV2_SOURCE_GETTER(getPixelAspectNumFunction, "getPixelAspectNum", getPixelAspectNum)
KUV2_SOURCE_GETTER(getPixelAspectDenFunction, "getPixelAspectDen", getPixelAspectDen)
KUV2_SOURCE_GETTER(getFrameDurationFunction, "getFrameDuration", getFrameDuration)
KUV2_SOURCE_GETTER(getFrameRateNumFunction, "getFrameRateNum", getFrameRateNum)
KUV2_SOURCE_GETTER(getFrameRateDenFunction, "getFrameRateDen", getFrameRateDen)
KUV2_SOURCE_GETTER(getSampleRateFunction, "getSampleRate", getSampleRate)
KUV2_SOURCE_GETTER(getChannelCountFunction, "getChannelCount", getChannelCount)
KUV2_SOURCE_GETTER(getBytesPerSampleFunction, "getBytesPerSample", getBytesPerSample)
KUV2_SOURCE_GETTER(getChannelConfigurationFunction, "getChannelConfiguration",
                   getChannelConfiguration)

#undef KUV2_SOURCE_GETTER

ISourceServer::openProc::openProc(ISourceServer* target)
    : TServedProc(target, "open", [](ISourceServer& t, TServedProc&) { t.open(); }) {}

// The body ignores its call object, since the operation has neither arguments nor a result.
ISourceServer::closeProc::closeProc(ISourceServer* target)
    : TServedProc(target, "close", [](ISourceServer& t, TServedProc&) { t.close(); }) {}

// The value given here is only the parameter's starting content. The body asks the variable again
// when it runs, so it uses whatever the variable holds by then.
ISourceServer::skipToTimeProc::skipToTimeProc(ISourceServer* target, double fTimestamp)
    : TServedProc(target, "skipToTime",
                  [](ISourceServer& t, TServedProc& self) {
                      t.skipToTime(static_cast<skipToTimeProc&>(self).timestamp->getValue());
                  }),
      timestamp(addParam<CRemoteVarDouble>(String("fTimestamp"), fTimestamp)) {}

// Has the same wire kind as skipToTime, a single Double, so only the operation and parameter names
// tell the two apart.
ISourceServer::setStartTimeProc::setStartTimeProc(ISourceServer* target, double fStartTime)
    : TServedProc(target, "setStartTime",
                  [](ISourceServer& t, TServedProc& self) {
                      t.setStartTime(static_cast<setStartTimeProc&>(self).startTime->getValue());
                  }),
      startTime(addParam<CRemoteVarDouble>(String("fStartTime"), fStartTime)) {}

// Both parameters are Integers, so swapping the two fields in the header would still compile. The
// names passed to addParam are what mark which is which.
ISourceServer::setMaxSizeProc::setMaxSizeProc(ISourceServer* target, std::int32_t nWidth,
                                              std::int32_t nHeight)
    : TServedProc(target, "setMaxSize",
                  [](ISourceServer& t, TServedProc& self) {
                      auto& me = static_cast<setMaxSizeProc&>(self);
                      t.setMaxSize(me.width->getValue(), me.height->getValue());
                  }),
      width(addParam<CRemoteVarInteger>(String("nWidth"), nWidth)),
      height(addParam<CRemoteVarInteger>(String("nHeight"), nHeight)) {}

// The index goes to the source unchecked, so judging whether it is in range is left to
// setAudioStream.
ISourceServer::setAudioStreamProc::setAudioStreamProc(ISourceServer* target,
                                                      std::int32_t nAudioIndex)
    : TServedProc(target, "setAudioStream",
                  [](ISourceServer& t, TServedProc& self) {
                      t.setAudioStream(static_cast<setAudioStreamProc&>(self).index->getValue());
                  }),
      index(addParam<CRemoteVarInteger>(String("nAudioIndex"), nAudioIndex)) {}

// Written out rather than made with the getter macro because the result is set from a raw pointer.
// A temporary handle returned by getURI lives until the end of the full expression, so the pointer
// is still good inside setValue.
ISourceServer::getURIFunction::getURIFunction(ISourceServer* target)
    : TServedFunction(
          target, "getURI",
          [](ISourceServer& t, TServedFunction& self) { self.result().setValue(t.getURI().get()); },
          nullptr) {}

// The source's own picture type does not cross the pipe, so the body sends a CKUVPictureRemote
// built around it.
ISourceServer::getNextPictureFunction::getNextPictureFunction(ISourceServer* target)
    : TServedFunction(
          target, "getNextPicture",
          [](ISourceServer& t, TServedFunction& self) {
              const P<IKUVPicture> picture = t.getNextPicture();
              P<CKUVPictureRemote> remote;
              // Wrapping only a real picture keeps the null answer distinct: the host sees no
              // object at all, not a wrapper with nothing inside.
              if (picture) {
                  remote = newObject<CKUVPictureRemote>(picture, nullptr);
              }
              self.result().setObject(remote.get());
          },
          nullptr) {}

// The target is never asked, so a source with audio streams gives the same null answer as one
// without.
ISourceServer::getAudioStreamInfosFunction::getAudioStreamInfosFunction(ISourceServer* target)
    : TServedFunction(
          target, "getAudioStreamInfos",
          [](ISourceServer&, TServedFunction& self) {
              // The host has no receiving form for stream infos: they stay in the child.
              self.result().setObject(nullptr);
          },
          nullptr) {}

// The audio counterpart of getNextPicture: wrap the chunk if there is one, otherwise answer null.
ISourceServer::getNextAudioChunkFunction::getNextAudioChunkFunction(ISourceServer* target)
    : TServedFunction(
          target, "getNextAudioChunk",
          [](ISourceServer& t, TServedFunction& self) {
              const P<audio::IAudioChunk> chunk = t.getNextAudioChunk();
              P<audio::CAudioChunkRemote> remote;
              if (chunk) {
                  remote = newObject<audio::CAudioChunkRemote>(chunk, nullptr);
              }
              self.result().setObject(remote.get());
          },
          nullptr) {}

// --- format ---

#define KUV2_FORMAT_GETTER(Class, name, call)          \
    IFormatServer::Class::Class(IFormatServer* target) \
        : TGetterFunction(target, name, [](IFormatServer& t) { return t.call(); }) {}

// These rows pair with the header's KUV2_GETTER declarations for IFormatServer in the same way as
// the source rows. Several names, such as getLog, occur for both interfaces, yet the classes are
// distinct because each is nested in its own interface.
KUV2_FORMAT_GETTER(getLogFunction, "getLog", getLog)
KUV2_FORMAT_GETTER(isOpenedFunction, "isOpened", isOpened)
KUV2_FORMAT_GETTER(getPluginNameFunction, "getPluginName", getPluginName)
KUV2_FORMAT_GETTER(getWantedImageTypeFunction, "getWantedImageType", getWantedImageType)
KUV2_FORMAT_GETTER(getSampleRateFunction, "getSampleRate", getSampleRate)
KUV2_FORMAT_GETTER(getChannelCountFunction, "getChannelCount", getChannelCount)
KUV2_FORMAT_GETTER(getBytesPerSampleFunction, "getBytesPerSample", getBytesPerSample)

#undef KUV2_FORMAT_GETTER

IFormatServer::openProc::openProc(IFormatServer* target)
    : TServedProc(target, "open", [](IFormatServer& t, TServedProc&) { t.open(); }) {}

IFormatServer::closeProc::closeProc(IFormatServer* target)
    : TServedProc(target, "close", [](IFormatServer& t, TServedProc&) { t.close(); }) {}

// Uses the same pointer hand-over as the source's getURI, within one expression.
IFormatServer::getURIFunction::getURIFunction(IFormatServer* target)
    : TServedFunction(
          target, "getURI",
          [](IFormatServer& t, TServedFunction& self) { self.result().setValue(t.getURI().get()); },
          nullptr) {}

// The starting result is spelled as a 64-bit zero to match the Integer64 result variable. The
// estimate can exceed what a 32-bit Integer would hold, so the two must stay wide together.
IFormatServer::getEstimatedSizeBytesFunction::getEstimatedSizeBytesFunction(IFormatServer* target,
                                                                            double fDuration)
    : TServedFunction(
          target, "getEstimatedSizeBytes",
          [](IFormatServer& t, TServedFunction& self) {
              auto& me = static_cast<getEstimatedSizeBytesFunction&>(self);
              me.result().setValue(t.getEstimatedSizeBytes(me.duration->getValue()));
          },
          std::int64_t{0}),
      duration(addParam<CRemoteVarDouble>(String("fDuration"), fDuration)) {}

// The result is a block held by value, which leaves no way to express a null pointer.
IFormatServer::getVideoParameterFunction::getVideoParameterFunction(IFormatServer* target)
    : TServedFunction(
          target, "getVideoParameter",
          [](IFormatServer& t, TServedFunction& self) {
              const SFormatParams* block = t.getVideoParameter();
              // A format without video parameters is answered with the block copyFormatParams
              // makes from null, the same one the result starts with. The host thus gets a block
              // in either case and cannot tell the two apart by its presence.
              self.result().setValue(block ? *block : copyFormatParams(nullptr));
          },
          copyFormatParams(nullptr)) {}

// Carries the picture the opposite way from getNextPicture: it arrives wrapped, and the body takes
// the inner picture out before calling the format.
IFormatServer::writeFrameProc::writeFrameProc(IFormatServer* target, IKUVPictureRemote* pPicture)
    : TServedProc(target, "writeFrame",
                  [](IFormatServer& t, TServedProc& self) {
                      auto& me = static_cast<writeFrameProc&>(self);
                      // Holding the object in a handle matters because remote, taken from it
                      // below, is a bare pointer that must stay valid until the picture has been
                      // fetched.
                      const P<vanto::ISerializable> object = me.picture->getObject();
                      auto* remote = mustBe<IKUVPictureRemote>(object.get());
                      // A call without a picture still reaches the format, as a null picture. An
                      // object of another type has already thrown in mustBe.
                      t.writeFrame(remote ? remote->getPicture() : P<IKUVPicture>());
                  }),
      picture(addParam<CRemoteVarObject>(String("pPicture"), pPicture)) {}

// The quality is passed on as received, with no clamping or range check on the way.
IFormatServer::setAudioQualityProc::setAudioQualityProc(IFormatServer* target, double fQuality)
    : TServedProc(
          target, "setAudioQuality",
          [](IFormatServer& t, TServedProc& self) {
              t.setAudioQuality(static_cast<setAudioQualityProc&>(self).quality->getValue());
          }),
      quality(addParam<CRemoteVarDouble>(String("fQuality"), fQuality)) {}

// Three Integers in a row: nominal first, then minimum, then maximum. The body passes them in that
// same order, and no check is made here that minimum is not above maximum.
IFormatServer::setAudioBitRateProc::setAudioBitRateProc(IFormatServer* target,
                                                        std::int32_t nNominal, std::int32_t nMin,
                                                        std::int32_t nMax)
    : TServedProc(target, "setAudioBitRate",
                  [](IFormatServer& t, TServedProc& self) {
                      auto& me = static_cast<setAudioBitRateProc&>(self);
                      t.setAudioBitRate(me.nominal->getValue(), me.minimum->getValue(),
                                        me.maximum->getValue());
                  }),
      nominal(addParam<CRemoteVarInteger>(String("nNominal"), nNominal)),
      minimum(addParam<CRemoteVarInteger>(String("nMin"), nMin)),
      maximum(addParam<CRemoteVarInteger>(String("nMax"), nMax)) {}

// Works like writeFrame, with chunks in place of pictures.
IFormatServer::writeAudioChunkProc::writeAudioChunkProc(IFormatServer* target,
                                                        audio::CAudioChunkRemote* pAudioChunk)
    : TServedProc(target, "writeAudioChunk",
                  [](IFormatServer& t, TServedProc& self) {
                      auto& me = static_cast<writeAudioChunkProc&>(self);
                      const P<vanto::ISerializable> object = me.chunk->getObject();
                      // The check is against the concrete CAudioChunkRemote, whereas writeFrame
                      // checks for the interface IKUVPictureRemote. Another chunk wrapper class
                      // would have to derive from it to be accepted.
                      auto* remote = mustBe<audio::CAudioChunkRemote>(object.get());
                      t.writeAudioChunk(remote ? remote->getChunk() : P<audio::IAudioChunk>());
                  }),
      chunk(addParam<CRemoteVarObject>(String("pAudioChunk"), pAudioChunk)) {}

}  // namespace kuv2::common
