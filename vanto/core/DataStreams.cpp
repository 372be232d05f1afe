#include "vanto/core/DataStreams.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/URI.h"

namespace vanto {
namespace {

// The number that closes every present object.
constexpr std::int32_t kObjectEndMarker = 123456;
// The most bytes a counted value takes from its stream in one piece.
constexpr std::uint64_t kReadChunk = 64 * 1024;
// The longest texts a String can hold: bytes of UTF-8 and units of UTF-16.
constexpr std::uint64_t kMaxTextBytes = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kMaxTextUnits = kMaxTextBytes / 2;

template <class T>
void writeLittleEndian(IDataOutStream& out, T value) {
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    out.write(bytes, static_cast<std::int32_t>(sizeof(T)));
}

template <class T>
T littleEndianOf(const std::uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    }
    return static_cast<T>(bits);
}

template <class T>
T readLittleEndian(IDataInStream& in) {
    std::uint8_t bytes[sizeof(T)];
    in.readFully(bytes, static_cast<std::int32_t>(sizeof(T)));
    return littleEndianOf<T>(bytes);
}

// Reads count units of T in chunks, so that the storage grows with the data read and a short
// stream raises before a large count is ever allocated.
template <class T>
std::basic_string<T> readInChunks(IDataInStream& in, std::uint64_t count) {
    std::basic_string<T> units;
    const std::uint64_t chunkUnits = kReadChunk / sizeof(T);
    while (units.size() < count) {
        const std::size_t at = units.size();
        const auto chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkUnits, count - at));
        units.resize(at + chunk);
        in.readFully(units.data() + at, static_cast<std::int32_t>(chunk * sizeof(T)));
    }
    return units;
}

[[noreturn]] void throwTextTooLong() {
    throw CError(String("The data stream announces a text longer than a text can be."));
}

}  // namespace

void IDataOutStream::writeInt8(std::int8_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeInt16(std::int16_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeInt32(std::int32_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeInt64(std::int64_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeUInt8(std::uint8_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeUInt16(std::uint16_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeUInt32(std::uint32_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeUInt64(std::uint64_t value) {
    writeLittleEndian(*this, value);
}
void IDataOutStream::writeLong(std::int32_t value) {
    writeInt32(value);
}
void IDataOutStream::writeULong(std::uint32_t value) {
    writeUInt32(value);
}

void IDataOutStream::writeString(const String& text) {
    if (text.isEmpty()) {
        writeULong(0);
        return;
    }
    const String utf8 = text.toUTF8();
    const std::int32_t count = utf8->getByteLength();
    writeULong(static_cast<std::uint32_t>(count));
    write(utf8->getData(), count);
}

void IDataOutStream::writeWideString(const String& text) {
    if (text.isEmpty()) {
        writeULong(0);
        return;
    }
    const String utf16 = text.toUTF16();
    const std::int32_t byteCount = utf16->getByteLength();
    writeULong(static_cast<std::uint32_t>(byteCount / 2));
    if constexpr (std::endian::native == std::endian::little) {
        write(utf16->getData(), byteCount);
    } else {
        const auto* units = static_cast<const char16_t*>(utf16->getData());
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(byteCount));
        for (std::int32_t i = 0; i < byteCount / 2; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(units[i]));
            bytes.push_back(static_cast<std::uint8_t>(units[i] >> 8));
        }
        write(bytes.data(), byteCount);
    }
}

void IDataOutStream::writeFloat(float value) {
    writeUInt32(std::bit_cast<std::uint32_t>(value));
}
void IDataOutStream::writeDouble(double value) {
    writeUInt64(std::bit_cast<std::uint64_t>(value));
}
void IDataOutStream::writeBool(bool value) {
    writeUInt8(value ? 1 : 0);
}

void IDataOutStream::writeObject(const ISerializable* object) {
    writeBool(object == nullptr);
    if (object != nullptr) {
        object->serialize(*this);
        writeLong(kObjectEndMarker);
    }
}

void IDataOutStream::writeURI(const P<IURI>& uri) {
    writeBool(!uri);
    if (uri) {
        writeString(uri->toString());
    }
}

std::int8_t IDataInStream::readInt8() {
    return readLittleEndian<std::int8_t>(*this);
}
std::int16_t IDataInStream::readInt16() {
    return readLittleEndian<std::int16_t>(*this);
}
std::int32_t IDataInStream::readInt32() {
    return readLittleEndian<std::int32_t>(*this);
}
std::int64_t IDataInStream::readInt64() {
    return readLittleEndian<std::int64_t>(*this);
}
std::uint8_t IDataInStream::readUInt8() {
    return readLittleEndian<std::uint8_t>(*this);
}
std::uint16_t IDataInStream::readUInt16() {
    return readLittleEndian<std::uint16_t>(*this);
}
std::uint32_t IDataInStream::readUInt32() {
    return readLittleEndian<std::uint32_t>(*this);
}
std::uint64_t IDataInStream::readUInt64() {
    return readLittleEndian<std::uint64_t>(*this);
}
double IDataInStream::readDouble() {
    return std::bit_cast<double>(readUInt64());
}
float IDataInStream::readFloat() {
    return std::bit_cast<float>(readUInt32());
}
bool IDataInStream::readBool() {
    return readUInt8() != 0;
}
std::int32_t IDataInStream::readLong() {
    return readInt32();
}
std::uint32_t IDataInStream::readULong() {
    return readUInt32();
}

String IDataInStream::readString() {
    return readUTF8(readULong());
}

String IDataInStream::readWideString() {
    const std::uint64_t count = readUInt32();
    expectBytes(count * 2);
    if (count > kMaxTextUnits) {
        throwTextTooLong();
    }
    std::u16string units = readInChunks<char16_t>(*this, count);
    if constexpr (std::endian::native != std::endian::little) {
        for (char16_t& unit : units) {
            unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
        }
    }
    return String(units.c_str(), static_cast<std::int32_t>(units.size()));
}

String IDataInStream::readOptionalString() {
    std::uint8_t bytes[4];
    std::int32_t got = 0;
    while (got < 4) {
        const std::int32_t n = read(bytes + got, 4 - got);
        if (n <= 0) {
            return String(null);
        }
        got += n;
    }
    return readUTF8(littleEndianOf<std::uint32_t>(bytes));
}

P<ISerializable> IDataInStream::readObject(const P<ISerializable>& target) {
    if (readBool()) {
        return nullptr;
    }
    if (!target) {
        throw CInvalidArgError(String("target"), String("IDataInStream::readObject"), this);
    }
    if (!target->deserialize(*this) || readLong() != kObjectEndMarker) {
        throw CException(String("Error in object serialization.. write/read differ?"),
                         String(null));
    }
    return target;
}

P<IURI> IDataInStream::readURI() {
    if (readBool()) {
        return nullptr;
    }
    return newObject<CURI>(readString());
}

void IDataInStream::expectBytes(std::uint64_t) {}

String IDataInStream::readUTF8(std::uint64_t count) {
    expectBytes(count);
    if (count > kMaxTextBytes) {
        throwTextTooLong();
    }
    const std::string bytes = readInChunks<char>(*this, count);
    return String::fromUTF8Bytes(bytes.c_str(), static_cast<std::int32_t>(bytes.size()));
}

}  // namespace vanto
