#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A stream made of parts, each a byte range of another in stream.
class IMultipartInStream : public virtual IBase {
public:
    // Appends length bytes of the stream from offset on.
    virtual void addPart(const P<IInStream>& stream, std::int64_t offset, std::int64_t length) = 0;
    // Appends the whole stream: offset 0 and the stream's size as length.
    virtual void addPart(const P<IInStream>& stream) = 0;
};

// The parts as one continuous stream: reads run through the parts in the order of adding, the
// size is the sum of the part lengths and every position between 0 and the size can be sought.
// Reading moves the part streams themselves, so a part stream is not to be read by others
// meanwhile. The stream is never closed; it takes no lock (one thread at a time).
//
// Positioning a part stream: a seekable one seeks; a forward-only one skips forward and raises
// CException "Error make part current. Can't skip back" when it already stands beyond the
// place. Errors of the part streams pass through.
class CMultipartInStream : public CObject, public ISeekableInStream, public IMultipartInStream {
public:
    // A byte range of a stream.
    class CPart : public CObject {
    public:
        CPart(const P<IInStream>& stream, std::int64_t start, std::int64_t length) noexcept
            : m_stream(stream), m_start(start), m_length(length) {}

        // Moves the stream to start + offsetInPart.
        void makeCurrent(std::int64_t offsetInPart);
        // At most the bytes left in the range, with the stream's read.
        std::int32_t read(void* buffer, std::int32_t count);
        // At most the bytes left in the range, with the stream's skip.
        std::int32_t skip(std::int32_t count);
        // Whether the stream stands at or beyond the end of the range.
        bool atEnd();
        std::int64_t getLength() const noexcept { return m_length; }
        std::int64_t getStart() const noexcept { return m_start; }
        const P<IInStream>& getStream() const noexcept { return m_stream; }

    private:
        // The bytes of the range from the stream's position on, at most count.
        std::int32_t left(std::int32_t count);

        P<IInStream> m_stream;
        std::int64_t m_start;
        std::int64_t m_length;
    };

    // The position of the multipart stream at the time the marker was made.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual std::int64_t getPosition() = 0;
    };

    // Holds nothing of its stream; a marker of one multipart stream is accepted by another.
    class CMarker : public CObject, public IMarker {
    public:
        explicit CMarker(std::int64_t position) noexcept : m_position(position) {}
        void detach() override {}
        std::int64_t getPosition() override { return m_position; }

    private:
        const std::int64_t m_position;
    };

    CMultipartInStream() = default;
    CMultipartInStream(const CMultipartInStream&) = delete;
    CMultipartInStream& operator=(const CMultipartInStream&) = delete;

    // IMultipartInStream. A null stream, a negative offset or a negative length (also a
    // stream whose size is unknown) raises CInvalidArgError.
    void addPart(const P<IInStream>& stream, std::int64_t offset, std::int64_t length) override;
    void addPart(const P<IInStream>& stream) override;

    std::int32_t getPartCount() const noexcept;
    P<CPart> getPart(std::int32_t index) const;

    // IStreamBase: the stream is never closed and has no URI.
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }

    // IInStream. readFully raises CException "Not enough data to read" and skipFully "Not
    // enough data to skip" when the parts end first; the bytes before that are delivered and
    // the stream stays where it got to.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // Markers remember the position; resetting to one seeks there. A marker of another kind
    // raises CCastError.
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    // Positions outside 0 to the size leave the stream where it is.
    void seek(std::int64_t position) override;
    // To the size plus the offset (not above 0 to stay inside).
    void seekFromEnd(std::int64_t offset) override;
    // To the position plus the offset.
    void seekRelative(std::int64_t offset) override;

private:
    // Makes part 0 current at its start on the first use; false without parts.
    bool ensureCurrent();
    // Moves on to the start of the next part; false when the current part is the last.
    bool nextPart();
    // The loop of the reads and (skipping, without buffer) of the skips.
    std::int32_t transfer(std::uint8_t* buffer, std::int32_t count, bool skipping);
    void checkOpen();

    std::vector<P<CPart>> m_parts;
    std::int32_t m_current = -1;
};

}  // namespace vanto
