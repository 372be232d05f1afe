#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Declared with the memory blocks (MemoryBlock.h), which serialise themselves through these
// streams; whoever reads or writes objects includes it.
class ISerializable;

// The typed binary format of the framework: every multi-byte value little-endian, packed
// without padding, no header, no type tags. The reader asks for exactly the sequence of types
// the writer wrote.
//
//   8/16/32/64-bit integers  1/2/4/8 bytes          float, double  IEEE 754, 4 and 8 bytes
//   bool                     1 byte, 0 or 1; any non-zero byte reads as true
//   text                     32-bit byte count, then that many bytes of UTF-8
//   wide text                32-bit count of UTF-16 units, then 2 bytes per unit
//   object                   bool "absent"; when present the object's own form, then the
//                            32-bit integer 123456 (40 E2 01 00)
//   URI                      bool "absent"; when present its text as a text
//
// Neither text form has a terminator; a null text is written as the empty text and reads back
// as the empty (not the null) text.
//
// The typed operations are shared: they are built on the one primitive of each interface
// (write, readFully and read) and a stream overrides them only to do better. The framework's
// data streams (CDataOutStream, CDataInStream) are plain streams as well.
class IDataOutStream : public virtual IBase {
public:
    // Writes count bytes from data.
    virtual void write(const void* data, std::int32_t count) = 0;

    virtual void writeInt8(std::int8_t value);
    virtual void writeInt16(std::int16_t value);
    virtual void writeInt32(std::int32_t value);
    virtual void writeInt64(std::int64_t value);
    virtual void writeUInt8(std::uint8_t value);
    virtual void writeUInt16(std::uint16_t value);
    virtual void writeUInt32(std::uint32_t value);
    virtual void writeUInt64(std::uint64_t value);
    // The same four bytes as writeInt32 and writeUInt32.
    virtual void writeLong(std::int32_t value);
    virtual void writeULong(std::uint32_t value);
    // The UTF-8 bytes with their count in front (one write for the bytes).
    virtual void writeString(const String& text);
    // The UTF-16 units with their count in front (one write for the units).
    virtual void writeWideString(const String& text);
    virtual void writeFloat(float value);
    virtual void writeDouble(double value);
    virtual void writeBool(bool value);
    // "Absent", then the object's serialize with this stream and the end marker.
    virtual void writeObject(const ISerializable* object);
    // "Absent", then the URI's text.
    virtual void writeURI(const P<IURI>& uri);
};

// Every typed read takes exactly its bytes with readFully, so a stream that ends too early
// raises the stream's own end-of-stream error. Counted values never trust their count: a
// stream that knows how many bytes can still follow refuses a larger count before reading
// (expectBytes), and the bytes are read in bounded chunks, so that memory grows only with the
// data that actually arrives.
class IDataInStream : public virtual IBase {
public:
    // Reads exactly count bytes into data; raises the stream's end-of-stream error when the
    // data ends before.
    virtual void readFully(void* data, std::int32_t count) = 0;
    // Reads up to count bytes; the number read, 0 at the end of the data.
    virtual std::int32_t read(void* data, std::int32_t count) = 0;

    virtual std::int8_t readInt8();
    virtual std::int16_t readInt16();
    virtual std::int32_t readInt32();
    virtual std::int64_t readInt64();
    virtual std::uint8_t readUInt8();
    virtual std::uint16_t readUInt16();
    virtual std::uint32_t readUInt32();
    virtual std::uint64_t readUInt64();
    virtual double readDouble();
    virtual float readFloat();
    virtual bool readBool();
    // Four bytes, as readInt32 and readUInt32.
    virtual std::int32_t readLong();
    virtual std::uint32_t readULong();
    // A text; never the null text. A count beyond 2^31 - 1 bytes (more than a text can hold)
    // raises CError without reading further.
    virtual String readString();
    // A wide text; a count beyond 2^30 - 1 units raises CError as readString does.
    virtual String readWideString();
    // As readString, except that a stream that ends before the four bytes of the count gives
    // the null text (a record written before the field existed). The bytes of a partial count
    // are consumed.
    virtual String readOptionalString();
    // Null when the object was written as absent (the target is not touched). Otherwise the
    // target reads itself and the end marker must follow: a wrong marker, or a target that
    // refuses its data, raises CException "Error in object serialization.. write/read
    // differ?" (the target may be partly filled); a null target raises CInvalidArgError.
    virtual P<ISerializable> readObject(const P<ISerializable>& target);
    // Null when written as absent, else a new CURI of the text.
    virtual P<IURI> readURI();

protected:
    // Called with the number of bytes that a counted value announces, before any of them is
    // read. A stream that knows how many bytes can still follow raises its end-of-stream error
    // when the count is larger; this default knows nothing and accepts every count.
    virtual void expectBytes(std::uint64_t count);

private:
    // The UTF-8 text of count bytes, whose count was just read.
    String readUTF8(std::uint64_t count);
};

}  // namespace vanto
