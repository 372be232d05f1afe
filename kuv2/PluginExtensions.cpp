/*
 * Keeps an ordered list of file extensions, which is filled one by one through addExtension or
 * from a stream, and writes it back in the same order.
 */
#include "kuv2/PluginExtensions.h"

#include <algorithm>

#include "vanto/core/DataStreams.h"

namespace kuv2::common {

bool CPluginExtensions::addExtension(const vanto::String& extension) {
    // Lowering comes before the search because containsExtension compares exactly: after "avi",
    // adding "AVI" returns false.
    const vanto::String lower = extension.toLowerCase().toUTF16();
    if (containsExtension(lower)) {
        return false;
    }
    m_extensions.push_back(lower);
    return true;
}

bool CPluginExtensions::containsExtension(const vanto::String& extension) const {
    return std::any_of(m_extensions.begin(), m_extensions.end(),
                       [&](const vanto::String& entry) { return entry == extension; });
}

std::int32_t CPluginExtensions::getCount() {
    return static_cast<std::int32_t>(m_extensions.size());
}

vanto::String CPluginExtensions::getExtension(std::int32_t index) {
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned
    // value and throws as well.
    return m_extensions.at(static_cast<std::size_t>(index));
}

void CPluginExtensions::serialize(vanto::IDataOutStream& out) const {
    out.writeInt32(static_cast<std::int32_t>(m_extensions.size()));
    for (const vanto::String& extension : m_extensions) {
        out.writeString(extension);
    }
}

bool CPluginExtensions::deserialize(vanto::IDataInStream& in) {
    // A count of zero or below reads no entries and still returns true.
    const std::int32_t count = in.readInt32();
    for (std::int32_t i = 0; i < count; ++i) {
        // Each text needs at least its 4-byte count, so a forged count ends at the stream's
        // end rather than in a huge reservation.
        m_extensions.push_back(in.readString());
    }
    return true;
}

}  // namespace kuv2::common
