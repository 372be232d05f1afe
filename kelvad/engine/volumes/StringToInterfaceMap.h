#pragma once
// The name index of a directory: engine objects by their names.

#include <map>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Populate.h"
#include "vorx/Text.h"

// An ordered index from engine texts to engine objects. Keys are ordered by their UTF-16 code
// units (case-sensitive). Keys and values are held with a reference each; a value may be empty.
// Used by one thread at a time; raises nothing.
class CStringToInterfaceMap_Impl final
    : public vorx::CInterface_Impl<vorx::IStringToInterfaceMap, vorx::kIdStringToInterfaceMap,
                                   vorx::IInterface> {
public:
    CStringToInterfaceMap_Impl() = default;

    bool Set(vorx::IString* key, vorx::IInterface* value) override;
    vorx::IInterface* Get(vorx::IString* key, int32_t id) override;

    size_t size() const { return m_entries.size(); }

private:
    ~CStringToInterfaceMap_Impl() override = default;

    struct SEntry {
        vorx::Ref<vorx::IString> key;
        vorx::Ref<vorx::IInterface> value;
    };
    std::map<std::u16string, SEntry> m_entries;
};
