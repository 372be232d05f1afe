#include "vanto/remote/RemoteVar.h"

#include <memory>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/Stream.h"

namespace vanto {

String readRemoteString(IDataInStream& in) {
    const std::uint32_t count = in.readUInt32();
    if (count > kMaxRemoteStringBytes) {
        throw CRemoteException(String("Remote string of ") + String::fromInt64(count) +
                               String(" bytes exceeds the limit"));
    }
    if (auto* stream = interfaceCast<IStreamBase>(&in)) {
        const std::int64_t size = stream->getSize();
        const std::int64_t position = stream->getPosition();
        if (size >= 0 && position >= 0 && count > size - position) {
            throw CRemoteException(String("Remote string of ") + String::fromInt64(count) +
                                   String(" bytes is longer than the data that follows"));
        }
    }
    // Within the limit the text is read in one piece straight into the buffer it keeps.
    std::unique_ptr<char[]> bytes(new char[count + 1]);
    bytes[count] = '\0';
    if (count > 0) {
        in.readFully(bytes.get(), static_cast<std::int32_t>(count));
    }
    return String::adoptUTF8(bytes.release(), static_cast<std::int32_t>(count));
}

void CRemoteVar::readName(IDataInStream& in) const {
    if (readRemoteString(in) != m_name) {
        throw CRemoteException(String("Parameter not expected"));
    }
}

namespace {

void writeValue(IDataOutStream& out, bool value) {
    out.writeBool(value);
}
void writeValue(IDataOutStream& out, std::int32_t value) {
    out.writeInt32(value);
}
void writeValue(IDataOutStream& out, std::int64_t value) {
    out.writeInt64(value);
}
void writeValue(IDataOutStream& out, double value) {
    out.writeDouble(value);
}
void writeValue(IDataOutStream& out, const String& value) {
    out.writeString(value);
}

void readValue(IDataInStream& in, bool& value) {
    value = in.readBool();
}
void readValue(IDataInStream& in, std::int32_t& value) {
    value = in.readInt32();
}
void readValue(IDataInStream& in, std::int64_t& value) {
    value = in.readInt64();
}
void readValue(IDataInStream& in, double& value) {
    value = in.readDouble();
}
void readValue(IDataInStream& in, String& value) {
    value = readRemoteString(in);
}

}  // namespace

template <class T>
void TRemoteVarValue<T>::serialize(IDataOutStream& out) const {
    out.writeString(getName());
    writeValue(out, m_value);
}

template <class T>
bool TRemoteVarValue<T>::deserialize(IDataInStream& in) {
    readName(in);
    T value{};
    readValue(in, value);
    m_value = value;
    return true;
}

template class TRemoteVarValue<bool>;
template class TRemoteVarValue<std::int32_t>;
template class TRemoteVarValue<std::int64_t>;
template class TRemoteVarValue<double>;
template class TRemoteVarValue<String>;

CRemoteVarObject::CRemoteVarObject(const String& name, ISerializable* object)
    : CRemoteVar(name), m_value(object), m_target(object) {}

void CRemoteVarObject::setObject(ISerializable* object) {
    m_value = object;
    if (!m_target) {
        m_target = object;
    }
}

void CRemoteVarObject::serialize(IDataOutStream& out) const {
    out.writeString(getName());
    out.writeObject(m_value.get());
}

bool CRemoteVarObject::deserialize(IDataInStream& in) {
    readName(in);
    try {
        m_value = in.readObject(m_target);
    } catch (const CRemoteException& error) {
        throw CRemoteException(String("Error reading ") + getName() + String(":") +
                               error.getMessage());
    } catch (const CException& error) {
        throw CRemoteException(String("Error reading ") + getName() + String(":") +
                               error.getMessage());
    }
    return true;
}

CRemoteVarURI::CRemoteVarURI(const String& name, const IURI* uri) : CRemoteVar(name) {
    setValue(uri);
}

void CRemoteVarURI::setValue(const IURI* uri) {
    m_value = uri ? uri->clone() : P<IURI>();
}

void CRemoteVarURI::serialize(IDataOutStream& out) const {
    out.writeURI(m_value);
}

bool CRemoteVarURI::deserialize(IDataInStream& in) {
    if (in.readBool()) {
        m_value = nullptr;
    } else {
        m_value = newObject<CURI>(readRemoteString(in));
    }
    return true;
}

}  // namespace vanto
