#pragma once
// The suite's property bag: named, typed values in insertion order, names compared without
// regard to case.

#include <cstdint>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Properties.h"

class CProperties_Impl final
    : public vorx::CThreadSafeInterface_Impl<vorx::IProperties, vorx::kIdProperties> {
public:
    struct Entry {
        vorx::Ref<vorx::IString> name;
        int32_t type = vorx::kPropertyNone;
        uintptr_t value = 0;  // type kPropertyInterface: the object, held by object
        vorx::Ref<vorx::IInterface> object;
    };

    CProperties_Impl() = default;

    bool GetInt32(const char* name, int32_t* out) override;
    bool GetInt32(vorx::IString* name, int32_t* out) override;
    bool GetFloat(const char* name, float* out) override;
    bool GetFloat(vorx::IString* name, float* out) override;
    bool GetUInt32(const char* name, uint32_t* out) override;
    bool GetUInt32(vorx::IString* name, uint32_t* out) override;
    bool GetInterface(const char* name, vorx::IInterface** out) override;
    bool GetInterface(vorx::IString* name, vorx::IInterface** out) override;
    bool Contains(const char* name) override;
    int32_t GetCount() override;
    int32_t GetTypeAt(int32_t index) override;
    uintptr_t GetValueAt(int32_t index) override;
    vorx::IString* GetNameAt(int32_t index) override;
    void Set(const char* name, uintptr_t value, int32_t type) override;
    void SetFloat(const char* name, float value) override;

    // The first entry whose name equals name without regard to case, or none.
    const Entry* FindEntry(const char* name) const;
    Entry* FindEntry(const char* name);

private:
    ~CProperties_Impl() override;
    // The value of the entry of that name and exactly that type.
    bool getTyped(const char* name, int32_t type, uintptr_t* value) const;

    std::vector<Entry> entries_;
};

// A new, empty bag with one reference for the caller.
vorx::IProperties* CreatePropertyBag();
