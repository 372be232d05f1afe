/*
 * Feeds one archive part to a reader on demand by pulling from the top stream that the part
 * manager hands over. The state goes from not begun to delivering to ended, and only a Restart to
 * an earlier position leads back to delivering. Beginning, reading and skipping run inside
 * guarded, whose error flag is never cleared afterwards. m_delivered is the current position,
 * while m_counted is the furthest position already reported to the manager, so bytes produced
 * again are not added twice.
 */
#include "kelvad/backup/ArchivingStream2WeakReadStream.h"

#include <algorithm>
#include <limits>

#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Error.h"

namespace {

// Once this much was delivered without the source moving, the ratio keeps its value.
constexpr std::uint64_t kMeasurementWindow = 1048576;

}  // namespace

CArchivingStream2WeakReadStream::CArchivingStream2WeakReadStream(IBackupPartManager* partManager,
                                                                 vorx::IMessageSink* status,
                                                                 std::uint64_t estimatedTotal,
                                                                 std::int64_t partCapacity)
    : m_partCapacity(partCapacity),
      m_estimatedTotal(estimatedTotal),
      m_partManager(partManager),
      m_status(vorx::Ref<vorx::IMessageSink>::share(status)) {}

// Before begin has obtained a part there is no archiving stream to ask, so the position is 0.
std::uint64_t CArchivingStream2WeakReadStream::sourcePosition() const {
    return m_archiving ? m_archiving->getItemDataBytesWritten() : 0;
}

template <class Step>
bool CArchivingStream2WeakReadStream::guarded(Step&& step) {
    try {
        step();
        return true;
    } catch (const CLoggedError<zubarc::CError>&) {
        // Only the flag is set here: this error has been reported already, and a second message
        // would repeat it.
        m_error = true;
    } catch (const zubarc::CError& error) {
        fillErrorPropertiesZubarc(m_status.get(), error, {});
        m_error = true;
    }
    return false;
}

std::uint32_t CArchivingStream2WeakReadStream::Read(void* buffer, std::uint32_t size) {
    std::uint32_t count = 0;
    if (!m_error) {
        guarded([&] { count = deliver(buffer, size); });
    }
    // An error during the call gives 0 even if some bytes already reached the buffer.
    return m_error ? 0 : count;
}

std::int64_t CArchivingStream2WeakReadStream::GetLength() {
    if (!m_partManager->CanRestartParts()) {
        // Without restartable parts the length is known only after the end, when it equals the
        // bytes delivered.
        return m_state == kEnded ? static_cast<std::int64_t>(m_delivered) : -1;
    }
    if (!m_error) {
        guarded([&] { begin(); });
    }
    return m_error ? -1 : m_length;
}

bool CArchivingStream2WeakReadStream::CanRestart(std::int32_t) {
    return m_partManager->CanRestartParts() && GetLength() >= 0;
}

// Going back produces the part again from 0 and skips up to the position; going forward only
// skips. From 500 to 200 means a restart and a skip of 200 bytes.
bool CArchivingStream2WeakReadStream::Restart(std::uint64_t position, std::int32_t) {
    if (!CanRestart(0) || position > static_cast<std::uint64_t>(m_length)) {
        return false;
    }
    if (position == m_delivered) {
        return true;
    }
    bool restarted = true;
    const bool ok = guarded([&] {
        if (position < m_delivered) {
            restarted = m_partManager->RestartPart();
            if (!restarted) {
                return;
            }
            // The part may have ended already, and skipTo does nothing unless the state is
            // delivering.
            m_state = kDelivering;
            m_delivered = 0;
            resetMeasurement();
        }
        skipTo(position);
    });
    // The skip can stop early, so success requires that the exact position was reached.
    return ok && restarted && m_delivered == position;
}

void CArchivingStream2WeakReadStream::begin() {
    if (m_state != kNotBegun) {
        return;
    }
    zubarc::CArchivingStream* archiving = nullptr;
    zubarc::IMultiPartStream* top = nullptr;
    if (m_partManager->BeginNextPart(archiving, top)) {
        m_archiving = archiving;
        m_top = top;
        m_state = kDelivering;
        resetMeasurement();
    } else {
        m_state = kEnded;
    }
    // If no part was found the length is 0, not unknown.
    if (m_partManager->CanRestartParts()) {
        m_length = m_state == kDelivering ? m_top->getSize() : 0;
    }
}

void CArchivingStream2WeakReadStream::resetMeasurement() {
    m_sourceAtBegin = sourcePosition();
    m_sourceAtMeasurement = m_sourceAtBegin;
    m_sinceMeasurement = 0;
    m_deliveredAtMeasurement = 0;
}

void CArchivingStream2WeakReadStream::countDelivered() {
    if (m_delivered > m_counted) {
        m_partManager->AddBytesWritten(m_delivered - m_counted);
        m_counted = m_delivered;
    }
}

void CArchivingStream2WeakReadStream::partDelivered() {
    if (m_state == kDelivering && (m_top == nullptr || m_top->isAtEnd())) {
        // Set before the manager is told, so that another call does nothing. After a restart the
        // end is reached, and reported, once more.
        m_state = kEnded;
        m_partManager->OnPartEnded();
    }
}

void CArchivingStream2WeakReadStream::skipTo(std::uint64_t position) {
    while (m_state == kDelivering && m_delivered < position && !m_top->isAtEnd()) {
        // skip takes a signed 32-bit count, so longer distances are covered in several rounds.
        const auto ask = static_cast<std::int32_t>(std::min<std::uint64_t>(
            position - m_delivered, std::numeric_limits<std::int32_t>::max()));
        const std::int32_t got = m_top->skip(ask);
        if (got <= 0) {
            break;
        }
        m_delivered += static_cast<std::uint64_t>(got);
    }
    countDelivered();
    partDelivered();
}

std::uint32_t CArchivingStream2WeakReadStream::deliver(void* buffer, std::uint32_t size) {
    begin();
    std::uint32_t count = 0;
    if (m_state == kDelivering && m_top != nullptr) {
        auto* const bytes = static_cast<std::uint8_t*>(buffer);
        while (count < size && !m_top->isAtEnd()) {
            const std::uint32_t ask =
                std::min<std::uint32_t>(size - count, std::numeric_limits<std::int32_t>::max());
            const std::int32_t got = m_top->read(bytes + count, static_cast<std::int32_t>(ask));
            // No progress ends the loop with a short count; the state changes only if the top
            // stream is at its end.
            if (got <= 0) {
                break;
            }
            count += static_cast<std::uint32_t>(got);
        }
    }
    m_delivered += count;
    countDelivered();
    if (m_state == kDelivering) {
        m_sinceMeasurement += count;
        const std::uint64_t source = sourcePosition();
        const std::int64_t moved = static_cast<std::int64_t>(source - m_sourceAtMeasurement);
        // Output is gathered over reads until the source moves, which also avoids dividing by
        // zero.
        if (moved != 0 && m_delivered - m_deliveredAtMeasurement < kMeasurementWindow) {
            // A tenth of the new ratio is blended in to damp jumps: 500 bytes out for 1000 source
            // bytes turns 1.0 into 0.95.
            m_outputRatio =
                0.1 * (static_cast<double>(m_sinceMeasurement) / static_cast<double>(moved)) +
                0.9 * m_outputRatio;
            m_deliveredAtMeasurement = m_delivered;
            m_sinceMeasurement = 0;
            m_sourceAtMeasurement = source;
        }
        // Checked right after the last bytes, so the reader sees the end without an extra empty
        // read.
        partDelivered();
    }
    return count;
}

double CArchivingStream2WeakReadStream::GetProgress() {
    const std::uint64_t writtenTotal = m_partManager->GetBytesWritten();
    const std::uint64_t atDiscStart = m_partManager->GetBytesWrittenAtDiscStart();
    const double written =
        writtenTotal > atDiscStart ? static_cast<double>(writtenTotal - atDiscStart) : 0.0;
    const std::uint64_t sourceAtDiscStart = m_partManager->GetSourcePositionAtDiscStart();
    // Only source data left at the start of this disc counts. With 1000 estimated, 400 already
    // read and a ratio of 0.5, 300 bytes are expected.
    const std::uint64_t remaining =
        m_estimatedTotal > sourceAtDiscStart ? m_estimatedTotal - sourceAtDiscStart : 0;
    const auto expected = static_cast<std::int64_t>(static_cast<double>(remaining) * m_outputRatio);
    // The zero tests come first: an unknown capacity with no estimate must not divide by it.
    if (m_partCapacity == 0 || m_estimatedTotal == 0 || expected == 0) {
        return -1.0;
    }
    // With unknown capacity, progress is the share of all source data read.
    if (m_partCapacity < 0) {
        return std::min(
            1.0, static_cast<double>(sourcePosition()) / static_cast<double>(m_estimatedTotal));
    }
    // The smaller of expected output and capacity is the full mark: 50 written of 300 expected
    // gives 0.25 when the capacity is 200.
    const double share = expected <= m_partCapacity ? written / static_cast<double>(expected)
                                                    : written / static_cast<double>(m_partCapacity);
    return std::min(1.0, share);
}
