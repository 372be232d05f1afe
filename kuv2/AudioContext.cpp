/*
 * Keeps the settings of an audio chain and turns part of them into a byte stream and back.
 * Properties sit in a two-level table, looked up by group number and then by the text form of a
 * URI. Writing and reading walk the same fields in the same order, so a change to one needs the
 * matching change in the other.
 */
#include "kuv2/AudioContext.h"

#include <limits>

#include "kuv2/KUVError.h"
#include "vanto/core/DataStreams.h"
#include "vanto/data/MemoryManager.h"

namespace kuv2::audio {

namespace {

// Without the check the cast would wrap: 65536 entries would be announced as 0, and the reader
// would take the first entry for the next field. 65535 still passes.
void writeCount(vanto::IDataOutStream& out, std::size_t count, const char16_t* what) {
    if (count > std::numeric_limits<std::uint16_t>::max()) {
        throw common::CKUVError(vanto::String(u"CKUVContextAudio: too many ") + what +
                                u" to serialize");
    }
    out.writeUInt16(static_cast<std::uint16_t>(count));
}

}  // namespace

CKUVContextAudio::CKUVContextAudio()
    : m_memoryManager(vanto::newObject<vanto::CMemoryManager>(30)),
      m_directories(vanto::newObject<common::CBaseDirectories>()),
      m_logManager(vanto::newObject<common::CLogManager>(u"log")) {}

// A null URI maps to the empty key, so a group can also hold a value that belongs to no URI.
vanto::String CKUVContextAudio::keyOf(const vanto::P<vanto::IURI>& uri) {
    return uri ? uri->toASCIIString() : vanto::String();
}

vanto::String CKUVContextAudio::getProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri) {
    // Uses find, since indexing the map would add an empty group that serialize would then write.
    const auto groupEntry = m_properties.find(group);
    if (groupEntry == m_properties.end()) {
        return vanto::null;
    }
    const auto entry = groupEntry->second.find(keyOf(uri));
    if (entry == groupEntry->second.end()) {
        return vanto::null;
    }
    return entry->second;
}

void CKUVContextAudio::setProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri,
                                   const vanto::String& value) {
    m_properties[group][keyOf(uri)] = value;
}

vanto::String CKUVContextAudio::getExtensionWithoutTempSuffix(const vanto::P<vanto::IURI>& uri) {
    if (!uri) {
        return vanto::String();
    }
    const vanto::String extension = uri->getExtension();
    const std::int32_t suffixLength = m_tempSuffix.getLength();
    if (suffixLength == 0 || extension.getLength() < suffixLength) {
        return extension;
    }
    // With the suffix "_tmp" and the extension "mp3_tmp", cut is 7 - 4 = 3 and "mp3" is returned;
    // an extension equal to the suffix gives an empty string.
    const std::int32_t cut = extension.getLength() - suffixLength;
    if (extension.substring(cut, extension.getLength()) == m_tempSuffix) {
        return extension.substring(0, cut);
    }
    return extension;
}

bool CKUVContextAudio::hasFeatures(std::int32_t bits) {
    // All wanted bits must be set: a mask of 6 satisfies 2 but not 3, and asking for 0 always
    // succeeds. A negative argument also asks for bits 32 to 63.
    const std::int64_t wanted = bits;  // sign-extended
    return (m_featureMask & wanted) == wanted;
}

void CKUVContextAudio::serialize(vanto::IDataOutStream& out) const {
    out.writeBool(m_optionA);
    out.writeBool(m_optionB);
    out.writeInt64(m_featureMask);
    out.writeBool(m_optionC);
    writeCount(out, m_plugins.size(), u"plug-ins");
    for (const vanto::String& name : m_plugins) {
        out.writeString(name);
    }
    writeCount(out, m_properties.size(), u"property groups");
    for (const auto& [group, entries] : m_properties) {
        out.writeInt32(group);
        writeCount(out, entries.size(), u"properties");
        for (const auto& [key, value] : entries) {
            out.writeString(key);
            out.writeString(value);
        }
    }
}

bool CKUVContextAudio::deserialize(vanto::IDataInStream& in) {
    m_optionA = in.readBool();
    m_optionB = in.readBool();
    m_featureMask = in.readInt64();
    m_optionC = in.readBool();
    const std::uint16_t pluginCount = in.readUInt16();
    for (std::uint16_t i = 0; i < pluginCount; ++i) {
        m_plugins.push_back(in.readString());
    }
    const std::uint16_t groupCount = in.readUInt16();
    for (std::uint16_t g = 0; g < groupCount; ++g) {
        const std::int32_t group = in.readInt32();
        auto& entries = m_properties[group];
        const std::uint16_t entryCount = in.readUInt16();
        for (std::uint16_t e = 0; e < entryCount; ++e) {
            // The key needs its own statement: in an assignment the right-hand side is evaluated
            // first, so reading both in one line would take the value before the key.
            vanto::String key = in.readString();
            entries[key] = in.readString();
        }
    }
    return true;
}

vanto::P<IKUVContextAudio> createAudioContext() {
    return vanto::newObject<CKUVContextAudio>();
}

}  // namespace kuv2::audio
