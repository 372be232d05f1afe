#pragma once
// The engine's bag of named, typed values (messages carry their named values in one).

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

enum PropertyType : int32_t {
    kPropertyNone = 0,
    kPropertyUInt32 = 1,
    kPropertyInt32 = 2,
    kPropertyFloat = 3,
    kPropertyInterface = 4,
};

class IProperties : public IInterface {
public:
    // Getters answer true and write out only when the entry exists with exactly their type.
    virtual bool GetInt32(const char* name, int32_t* out) = 0;
    virtual bool GetInt32(IString* name, int32_t* out) = 0;
    virtual bool GetFloat(const char* name, float* out) = 0;
    virtual bool GetFloat(IString* name, float* out) = 0;
    virtual bool GetUInt32(const char* name, uint32_t* out) = 0;
    virtual bool GetUInt32(IString* name, uint32_t* out) = 0;
    // out receives the object with a reference added.
    virtual bool GetInterface(const char* name, IInterface** out) = 0;
    virtual bool GetInterface(IString* name, IInterface** out) = 0;
    virtual bool Contains(const char* name) = 0;
    virtual int32_t GetCount() = 0;
    virtual int32_t GetTypeAt(int32_t index) = 0;
    virtual uintptr_t GetValueAt(int32_t index) = 0;
    // The entry's name with a reference, empty outside the range.
    virtual IString* GetNameAt(int32_t index) = 0;
    // Stores value under name (type 4: value is an IInterface*, a reference is kept).
    virtual void Set(const char* name, uintptr_t value, int32_t type) = 0;
    virtual void SetFloat(const char* name, float value) = 0;
};

}  // namespace vorx
