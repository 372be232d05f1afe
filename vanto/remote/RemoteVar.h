#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "vanto/core/DataStreams.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/remote/RemoteException.h"

namespace vanto {

// The longest string the remote layer accepts from a peer. A peer's byte count sizes the
// buffer, so a count beyond this limit (or beyond what the stream can still deliver, where it
// knows) is refused with CRemoteException before anything is allocated.
inline constexpr std::uint32_t kMaxRemoteStringBytes = 64u * 1024u * 1024u;

// Reads a string of the wire format (32-bit UTF-8 byte count, the bytes). Raises CRemoteException
// for a count over kMaxRemoteStringBytes or over the bytes that the stream knows can follow; stream
// errors pass through.
String readRemoteString(IDataInStream& in);

// One named parameter or result of a remote procedure: a name fixed at construction and one
// value. serialize writes the wire form; deserialize reads it back and, for the named kinds,
// first checks that the name read is this object's name (CRemoteException "Parameter not
// expected" otherwise, nothing more is read). Objects are used by one thread at a time.
class CRemoteVar : public CObject, public ISerializable {
public:
    explicit CRemoteVar(const String& name) : m_name(name) {}

    String getName() const { return m_name; }

protected:
    // Reads the name and compares it with this object's name.
    void readName(IDataInStream& in) const;

private:
    const String m_name;
};

// A named scalar or string value: the name, then the value in its wire form.
template <class T>
class TRemoteVarValue : public CRemoteVar {
public:
    TRemoteVarValue(const String& name, const T& value) : CRemoteVar(name), m_value(value) {}

    T getValue() const { return m_value; }
    void setValue(const T& value) { m_value = value; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    T m_value;
};

using CRemoteVarBool = TRemoteVarValue<bool>;
using CRemoteVarInteger = TRemoteVarValue<std::int32_t>;
using CRemoteVarInteger64 = TRemoteVarValue<std::int64_t>;
using CRemoteVarDouble = TRemoteVarValue<double>;
using CRemoteVarString = TRemoteVarValue<String>;

extern template class TRemoteVarValue<bool>;
extern template class TRemoteVarValue<std::int32_t>;
extern template class TRemoteVarValue<std::int64_t>;
extern template class TRemoteVarValue<double>;
extern template class TRemoteVarValue<String>;

// A named serialisable object: the name, then the object encoding (absent flag, the object's
// own form, the end marker). The value is what was written or read; the target is the
// instance that reads incoming data. A read failure of any kind raises CRemoteException
// "Error reading " + name + ":" + the failure's message.
class CRemoteVarObject : public CRemoteVar {
public:
    // The object becomes both value and target.
    CRemoteVarObject(const String& name, ISerializable* object);

    // The object becomes the value, and the target when there is none yet.
    void setObject(ISerializable* object);
    P<ISerializable> getObject() const { return m_value; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    P<ISerializable> m_value;
    P<ISerializable> m_target;
};

// A URI, written without a name: the absent flag, then its text. Holds a copy of the URI.
class CRemoteVarURI : public CRemoteVar {
public:
    CRemoteVarURI(const String& name, const IURI* uri);

    P<IURI> getValue() const { return m_value; }
    void setValue(const IURI* uri);

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    P<IURI> m_value;
};

// A byte copy of a fixed-size plain record, written without a name: the record's size as an
// unsigned 32-bit count, then its raw bytes. A size read that differs from the record's raises
// CRemoteException "CRemoveVarStruct: size of struct is different" before any record byte is
// read.
template <class T>
class CRemoteVarStruct : public CRemoteVar {
    static_assert(std::is_trivially_copyable_v<T>, "a record travels as its raw bytes");

public:
    CRemoteVarStruct(const String& name, const T& record) : CRemoteVar(name), m_value(record) {}

    const T& getValue() const { return m_value; }
    void setValue(const T& record) { m_value = record; }

    void serialize(IDataOutStream& out) const override {
        out.writeUInt32(static_cast<std::uint32_t>(sizeof(T)));
        out.write(&m_value, static_cast<std::int32_t>(sizeof(T)));
    }
    bool deserialize(IDataInStream& in) override {
        if (in.readUInt32() != sizeof(T)) {
            throw CRemoteException(String("CRemoveVarStruct: size of struct is different"));
        }
        T record;
        in.readFully(&record, static_cast<std::int32_t>(sizeof(T)));
        m_value = record;
        return true;
    }

private:
    T m_value;
};

}  // namespace vanto
