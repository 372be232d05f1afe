#pragma once
// The engine's writer: writes the last session of a disc image to the disc in a drive through
// the writer's job runner, erases rewritable discs, and reads a written session back to compare
// it with the image.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "vorx/Drive.h"
#include "vorx/Manager.h"
#include "vorx/Writer.h"
#include "vorx/engine/DiscWriteJob.h"
#include "vorx/engine/SharedInterface.h"
#include "vorx/engine/WriterOptionsFilter.h"

class CWriteJobRunner;
struct DeviceContext;

namespace vorx::engine {

class CEngineDrive;

// One writer of a manager. Its messages, progress (kind 1) and questions go to the manager's
// message sink, which hands them to the host's feedback on the calling thread; the stop
// question (kind 1, the host's abort answer) is asked before every block run. Faces:
// IWriter (0 and kIdWriter) and IDiscWriter (kIdDiscWriter), one interlocked count. The
// operations that work on the drive take turns; the setters may come from any thread. Raises
// nothing: failures answer false and post their engine message.
class CEngineWriter final
    : public CDualInterface_Impl<IWriter, kIdWriter, IDiscWriter, kIdDiscWriter> {
public:
    // Progress kind of the writer's work (the host's write progress).
    static constexpr int32_t kProgressKind = 1;
    // The host's question whether the running write is to stop.
    static constexpr int32_t kStopQuestion = 1;
    // The host's question whether the comparison of the written disc is to stop.
    static constexpr int32_t kVerifyStopQuestion = 2;

    // One reference for the caller; the manager is kept with a reference.
    static CEngineWriter* create(IManager* manager);

    bool SetDrive(IDrive* drive) override;
    bool SetOptions(IOptions* options) override;
    bool SetDiscImage(ISessionedDiscImage* image) override;
    bool CreateDiscImage(IDiscImageSource* source) override;
    ISessionedDiscImage* GetDiscImage() override;
    bool NeedsErase() override;
    bool Erase(int32_t mode, bool* discChanged) override;
    bool Simulate() override;
    bool Write() override;
    bool FinishDisc(IDisc* disc) override;
    IOptionsFilterProvider* GetOptionsFilterProvider() override;
    bool Verify(IDisc* disc) override;

    IInterface* GetCopySource() override;
    IMedium* GetExpectedMedium() override;
    bool IsExpectedMedium(IMedium* medium) override;
    bool NeedsTrackCaching(IInterface* project) override;

private:
    explicit CEngineWriter(IManager* manager);
    ~CEngineWriter() override;

    // What one operation works with, taken under the state lock.
    struct Snapshot {
        Ref<CEngineDrive> drive;
        Ref<ISessionedDiscImage> image;
        WriteSettings settings;
    };
    Snapshot snapshot();
    // The drive's context with the medium read now; posts why not and answers null.
    DeviceContext* openMedium(CEngineDrive* drive, MediumFacts& facts);
    bool run(bool simulate);
    bool runPlan(DeviceContext& ctx, const MediumFacts& facts, const DiscWritePlan& plan,
                 const WriteSettings& settings);
    bool compareSession(CWriteJobRunner& runner, const DiscWritePlan& plan);
    // The drive of the disc (none: the writer's) and the plan of the session written last;
    // posts why not and answers none when nothing was written or no drive holds the disc.
    Ref<CEngineDrive> writtenDiscDrive(IDisc* disc, DiscWritePlan& plan);
    // The host's answer to the stop question (or to the question of the kind).
    bool askStop(int32_t question = kStopQuestion);
    // Hands the runner's progress and the stop question to the sink.
    void watch(CWriteJobRunner& runner, std::atomic<bool>& stop);
    // Posts a failure: the message id, then the reason as a text line.
    void fail(int32_t messageId, const std::string& reason, int32_t discType = -1);

    const Ref<IManager> manager_;
    const Ref<IMessageSink> sink_;
    const Ref<IReportSink> reports_;
    const Ref<CWriterFilterProvider> provider_;
    // Drive, image and options; work on the drive is serialised by work_.
    std::mutex state_;
    Ref<CEngineDrive> drive_;
    Ref<ISessionedDiscImage> image_;
    Ref<IOptions> options_;
    // The plan of the last write, for the comparison that may follow it.
    DiscWritePlan lastPlan_;
    bool written_ = false;
    std::mutex work_;
};

// A new writer of the manager (IWriter face), one reference; none without a manager.
IWriter* CreateWriter(IManager* manager);

}  // namespace vorx::engine
