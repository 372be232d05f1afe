#pragma once
// One part of a backup archive as the disc-writing engine reads it: on the first read the part
// manager begins the next archive part, and the archive's top stream delivers that part's bytes
// straight into the engine's buffer until the part ends. The stream keeps the counters the
// progress display needs: the bytes delivered and a smoothed ratio of archive bytes per source
// byte, from which GetProgress tells how much of the current medium this part has filled.
//
// When the part manager's chain can produce a part again (CanRestartParts), the part begins on
// the first question for its length, which is then exact, and the stream starts again at any
// position on request: the engine reads it in place, as often as it needs, instead of
// spooling it. The manager's count of bytes written takes each byte once.
//
// Archive errors never leave Read, GetLength or Restart: they are reported to the status device
// as engine message -88 (unless reported already, CLoggedError) and end the stream with its
// error flag set. One thread at a time; the part manager guards its own counters.

#include <cstdint>

#include "kelvad/backup/BackupPartManager.h"
#include "vorx/FilesystemModifier.h"
#include "vorx/Manager.h"

class CArchivingStream2WeakReadStream final
    : public vorx::CInterface_Impl<vorx::IWeakReadStream, vorx::kIdWeakReadStream> {
public:
    enum EState { kNotBegun = 0, kDelivering = 1, kEnded = 2 };

    // partCapacity: the most bytes this part may take on its medium, -1 unknown.
    // estimatedTotal: the estimated bytes of source data of the whole backup.
    CArchivingStream2WeakReadStream(IBackupPartManager* partManager, vorx::IMessageSink* status,
                                    std::uint64_t estimatedTotal, std::int64_t partCapacity);

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    std::uint32_t ReadSome(void* buffer, std::uint32_t size) override { return Read(buffer, size); }
    bool IsEndOfStream() override { return m_state == kEnded || m_error; }
    bool HasError() override { return m_error; }
    std::uint64_t GetPosition() override { return m_delivered; }
    bool Seek(std::uint64_t) override { return false; }
    bool Skip(std::uint64_t) override { return false; }
    std::int64_t GetLength() override;
    bool CanRestart(std::int32_t) override;
    bool Restart(std::uint64_t position, std::int32_t flags) override;
    double GetProgress() override;

    EState state() const { return m_state; }
    double outputRatio() const { return m_outputRatio; }

private:
    ~CArchivingStream2WeakReadStream() override = default;
    // Runs the step; an archive error is reported and sets the error flag (false then).
    template <class Step>
    bool guarded(Step&& step);
    // Begins the part unless it has begun (or found none to begin).
    void begin();
    std::uint32_t deliver(void* buffer, std::uint32_t size);
    void skipTo(std::uint64_t position);
    void partDelivered();
    // Adds what was delivered beyond anything counted before to the manager's count.
    void countDelivered();
    void resetMeasurement();
    std::uint64_t sourcePosition() const;

    zubarc::CArchivingStream* m_archiving = nullptr;
    zubarc::IMultiPartStream* m_top = nullptr;
    bool m_error = false;
    EState m_state = kNotBegun;
    const std::int64_t m_partCapacity;
    std::uint64_t m_sourceAtBegin = 0;
    std::uint64_t m_sourceAtMeasurement = 0;
    const std::uint64_t m_estimatedTotal;
    std::uint64_t m_delivered = 0;
    std::uint64_t m_counted = 0;
    // The part's exact length once it has begun with a restartable chain, else -1.
    std::int64_t m_length = -1;
    std::uint64_t m_sinceMeasurement = 0;
    std::uint64_t m_deliveredAtMeasurement = 0;
    double m_outputRatio = 1.0;
    IBackupPartManager* const m_partManager;
    const vorx::Ref<vorx::IMessageSink> m_status;
};
