#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// A list of file extensions without the leading dot, indexes 0 to getCount() - 1.
// Serialised form: 32-bit count, then each extension as a text.
class IPluginExtensions : public virtual vanto::IBase, public virtual vanto::ISerializable {
public:
    virtual std::int32_t getCount() = 0;
    virtual vanto::String getExtension(std::int32_t index) = 0;
};

// The extension list of plug-ins and of the plug-in handler: entries are added in lower case
// and without duplicates; reading the serialised form appends without the duplicate test.
// No lock.
class CPluginExtensions : public IPluginExtensions, public vanto::CObject {
public:
    CPluginExtensions() = default;

    // Adds the extension in lower case; false (nothing changed) when it is already listed.
    bool addExtension(const vanto::String& extension);
    // Case-sensitive equality with an entry.
    bool containsExtension(const vanto::String& extension) const;

    std::int32_t getCount() override;
    vanto::String getExtension(std::int32_t index) override;

    void serialize(vanto::IDataOutStream& out) const override;
    bool deserialize(vanto::IDataInStream& in) override;

private:
    std::vector<vanto::String> m_extensions;
};

}  // namespace kuv2::common
