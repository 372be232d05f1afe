#pragma once

#include <cstdint>

#include "kuv2/BaseDirectories.h"
#include "kuv2/LogManager.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// What the sources, formats and filters of one media chain share: a memory manager for sample
// buffers, the log manager, the framework's folders, the list of plug-ins a plug-in handler is
// to load, options, a feature mask and a table of string properties (group number -> URI key
// -> value; the URI key is its text with non-ASCII characters percent-escaped as UTF-8).
// Filled by its creator before it is shared; afterwards only read; no lock. Its operations
// do not throw.
//
// Serialised form (options, mask, plug-in names and property table only): option A, option B
// (bools), feature mask (64-bit), option C (bool), plug-in count (16-bit) and names (texts),
// group count (16-bit) and per group in ascending order: number (32-bit), entry count
// (16-bit), then key and value texts in key order. Reading overwrites the options and mask
// and appends names and entries.
class IKUVContext : public virtual vanto::IBase, public virtual vanto::ISerializable {
public:
    virtual void setMemoryManager(const vanto::P<vanto::IMemoryManager>& manager) = 0;
    virtual vanto::P<vanto::IMemoryManager> getMemoryManager() = 0;
    virtual void setOptionB(bool value) = 0;
    virtual bool getOptionB() = 0;
    virtual void setOptionA(bool value) = 0;
    virtual bool getOptionA() = 0;
    virtual vanto::P<IBaseDirectories> getBaseDirectories() = 0;
    virtual vanto::P<ILogManager> getLogManager() = 0;
    virtual void setLogManager(const vanto::P<ILogManager>& logManager) = 0;
    // The value under the group and the URI's key, or the null text.
    virtual vanto::String getProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri) = 0;
    virtual void setProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri,
                             const vanto::String& value) = 0;
    virtual void addPlugin(const vanto::String& name) = 0;
    virtual std::int32_t getPluginCount() = 0;
    // index runs from 0 to getPluginCount() - 1.
    virtual vanto::String getPlugin(std::int32_t index) = 0;
    virtual void clearPlugins() = 0;
    virtual void setTempSuffix(const vanto::String& suffix) = 0;
    virtual vanto::String getTempSuffix() = 0;
    // The URI's extension, dot included, without the temporary-name suffix at its end.
    virtual vanto::String getExtensionWithoutTempSuffix(const vanto::P<vanto::IURI>& uri) = 0;
    // Whether every bit of bits (sign-extended to 64) is set in the feature mask.
    virtual bool hasFeatures(std::int32_t bits) = 0;
    virtual void setFeatureMask(std::int64_t mask) = 0;
    virtual std::int64_t getFeatureMask() = 0;
    // Any object the creator attaches; stored and handed out only.
    virtual vanto::P<vanto::IBase> getAttachment() = 0;
    virtual void setAttachment(const vanto::P<vanto::IBase>& attachment) = 0;
    virtual bool getOptionC() = 0;
    virtual void setOptionC(bool value) = 0;
};

}  // namespace kuv2::common

namespace kuv2::audio {

// The audio context; adds nothing to the common one.
class IKUVContextAudio : public virtual common::IKUVContext {};

// A new audio context with its defaults: a memory manager of its own, new base directories,
// a log manager with the root "log", option A true, options B and C false, mask 0.
vanto::P<IKUVContextAudio> createAudioContext();

}  // namespace kuv2::audio
