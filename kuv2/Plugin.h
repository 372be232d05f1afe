#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::common {

class IFormat;
class IKUVContext;
class IPluginExtensions;
class ISource;

// The type mask (nTypes): what a plug-in can produce or what a caller asks for. Bits combine:
// 3 asks for a source of either kind, 24 for a format of either kind.
enum EKUVType : std::int32_t {
    kTypeVideoSource = 1,
    kTypeAudioSource = 2,
    kTypeImage = 4,  // only in extension lists
    kTypeVideoFormat = 8,
    kTypeAudioFormat = 16,
    kTypeFurtherObject = 64,
};

// A media plug-in: asked for a file, it produces a source (decoding) or a format (encoding).
// One object per plug-in library, made by the library's create entry (see
// PluginLibraryTable.h). Reference counted; the interface promises no locking: the plug-in
// handler asks a plug-in from the thread that holds its lock. Failures are vanto::CException
// kinds (usually CKUVError).
class IKUVPlugin : public virtual vanto::IBase {
public:
    // The parameter block of a source: 32 bytes, little-endian, crosses to the child process
    // as raw bytes. Always built zeroed, then filled; a receiver treats the tail beyond a
    // smaller nSize as zero.
    struct SSourceParams {
        std::int32_t nSize = 32;
        bool bDontClose = false;  // a source opened to test it stays open
        std::uint8_t reserved[3] = {0, 0, 0};
        std::int32_t nSampleRate = 0;  // the audio format the source is to deliver
        std::int32_t nChannelCount = 0;
        std::int32_t nBytesPerSample = 0;
        std::int32_t nChannelConfiguration = 0;
        std::int32_t nMaxWidth = 0;  // largest picture wanted; 0 = no limit
        std::int32_t nMaxHeight = 0;
    };

    // The parameter block of a format: 120 bytes, little-endian, raw across the process
    // boundary. The video slots belong to the callers that create video formats.
    struct SFormatParams {
        std::int32_t nSize = 120;
        std::int32_t videoParameters[23] = {};
        std::int32_t nSampleRate = 0;  // the audio the format receives
        std::int32_t nChannelCount = 0;
        std::int32_t nBytesPerSample = 0;
        std::int32_t nAudioValue = 0;
        std::uint8_t reserved[8] = {};
    };

    // The block of the further factory: its own size only.
    struct SObjectParams {
        std::int32_t nSize = 4;
    };

    // The plug-in's name: the library's name without ".dll". The handler remembers plug-ins by
    // it and the child process loads a boxed plug-in by it.
    virtual vanto::String getPluginName() = 0;
    // The type mask of what the plug-in can produce.
    virtual std::int32_t getValidTypes() = 0;
    // The extensions (no dot) of files the plug-in takes for the kinds in nTypes.
    virtual vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) = 0;
    // A source for the file, or empty when the plug-in cannot read it for those kinds. The
    // plug-in may open the file to test it; bDontCloseAfterTesting asks it to leave it open.
    virtual vanto::P<ISource> tryCreateSource(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                              bool bDontCloseAfterTesting,
                                              const SSourceParams* pParams) = 0;
    // A format writing the file, or empty when the plug-in cannot write it.
    virtual vanto::P<IFormat> tryCreateFormat(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                              bool bDontCloseAfterTesting,
                                              const SFormatParams* pParams) = 0;
    // An object of the plug-in's further kind (type bit 64), or empty. Plug-ins that stand
    // for a plug-in in the child process answer empty.
    virtual vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>& uri,
                                                const SObjectParams* pParams) = 0;
};

using SSourceParams = IKUVPlugin::SSourceParams;
using SFormatParams = IKUVPlugin::SFormatParams;
using SObjectParams = IKUVPlugin::SObjectParams;

static_assert(sizeof(SSourceParams) == 32, "the source block crosses processes as 32 bytes");
static_assert(sizeof(SFormatParams) == 120, "the format block crosses processes as 120 bytes");
static_assert(sizeof(SObjectParams) == 4, "the further-object block is its size word");

// A caller's block as the receiver's own: zeroed, then the first nSize bytes of the given
// block copied over it (never more than the receiver's block, never a negative count), then
// nSize set to the receiver's size. A null block gives the zero block.
SSourceParams copySourceParams(const SSourceParams* given);
SFormatParams copyFormatParams(const SFormatParams* given);
SObjectParams copyObjectParams(const SObjectParams* given);

}  // namespace kuv2::common
