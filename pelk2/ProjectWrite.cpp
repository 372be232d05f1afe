// Writing a data project and erasing a disc through the engine's writer, on the calling thread.

#include <mutex>

#include "pelk2/LastError.h"
#include "pelk2/Project.h"
#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/Writer.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Writer.h"

namespace pelk2 {
namespace {

// Engine messages the writer and the image build end with.
constexpr int32_t kEngineStopped = -56;
constexpr int32_t kEngineNoDisc = -89;
constexpr int32_t kEngineNotErasable = -81;
constexpr int32_t kEngineReadOnly = -22;
constexpr int32_t kEngineClosed = -44;
constexpr int32_t kEngineDriveRefuses = -25;
constexpr int32_t kEngineReadFailed = -38;
// The DVD-Video layout's errors (-95 to -106).
constexpr int32_t kLayoutFirst = -106;
constexpr int32_t kLayoutLast = -95;

// The code of a failed image build by the engine's first error.
int buildErrorCode(int32_t message) {
    switch (message) {
        case vorx::engine::kMessageFileError:
            return PELK_ERROR_READ_INPUT;
        case vorx::engine::kMessageCapacityExceeded:
        case vorx::engine::kMessageNotEnoughSpace:
            return PELK_ERROR_NOT_ENOUGH_SPACE_ON_DEST_DISC;
        default:
            // Reached only by messages without a case above. The numbers are negative, so the
            // first bound is the smaller one, and both ends belong to the range.
            return message >= kLayoutFirst && message <= kLayoutLast
                       ? PELK_ERROR_INCOMPATIBLE_FILE_FORMAT
                       : PELK_ERROR_INTERNAL;
    }
}

// The code of a failed write or erase by the engine's first error.
int writeErrorCode(int32_t message) {
    switch (message) {
        case kEngineStopped:
            return PELK_ERROR_ABORTED;
        case kEngineNoDisc:
            return PELK_ERROR_NO_DISC_IN_DRIVE;
        case kEngineNotErasable:
            return PELK_ERROR_DISC_NOT_ERASABLE;
        case kEngineReadOnly:
        case kEngineClosed:
            return PELK_ERROR_DISC_NOT_WRITABLE;
        case kEngineDriveRefuses:
            return PELK_ERROR_CAN_NOT_WRITE;
        case kEngineReadFailed:
        case vorx::engine::kMessageFileError:
            return PELK_ERROR_READ_INPUT;
        default:
            // This also covers a failure whose message has no case here, so a new engine message
            // needs its own case to be told apart.
            return PELK_ERROR_DEVICE;
    }
}

// The constant false lets a caller record the error and return in one statement.
bool failWith(int code, const std::u16string& detail) {
    setError(code, detail);
    return false;
}

bool aborted() {
    return failWith(PELK_ERROR_ABORTED, u"The operation has been aborted.");
}

// The engine's write mode of a project's mode and finalize policy.
int32_t engineWriteMode(int mode, int finalize) {
    // A new project's mode 0 and policy 1 give kWriteDiscAtOnceFinalize; mode 1 with policy 0
    // gives kWriteTrackAtOnce.
    if (mode == 1) {
        return finalize ? vorx::kWriteTrackAtOnceFinalize : vorx::kWriteTrackAtOnce;
    }
    return finalize ? vorx::kWriteDiscAtOnceFinalize : vorx::kWriteDiscAtOnce;
}

// The writer of the host's manager for the drive, with the options of the settings.
vorx::Ref<vorx::IWriter> makeWriter(vorx::IManager* manager, vorx::IDrive* drive, int32_t discType,
                                    int32_t writeMode, double speedX) {
    auto writer = vorx::Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(manager));
    // An empty result sets no error here; writeData() and eraseDisc() each choose their own text.
    if (!writer || !writer->SetDrive(drive)) {
        return {};
    }
    // Disc at once where the drive writes the medium that way, else track at once (a CD
    // writer without session-at-once writes a CD track by track).
    const auto provider =
        vorx::Ref<vorx::IOptionsFilterProvider>::adopt(writer->GetOptionsFilterProvider());
    const auto filter =
        vorx::Ref<vorx::IOptionsFilter>::adopt(provider ? provider->CreateFilter() : nullptr);
    // Without a filter the requested mode stands, as it does when the track-at-once mode is not
    // allowed either.
    if (filter && !filter->IsAllowed(vorx::kOptionWriteMode, writeMode)) {
        // The fallback keeps the finalize choice: kWriteDiscAtOnceFinalize turns into
        // kWriteTrackAtOnceFinalize, and a mode that is already track at once maps to itself.
        const int32_t trackAtOnce = writeMode == vorx::kWriteDiscAtOnce ? vorx::kWriteTrackAtOnce
                                    : writeMode == vorx::kWriteDiscAtOnceFinalize
                                        ? vorx::kWriteTrackAtOnceFinalize
                                        : writeMode;
        if (filter->IsAllowed(vorx::kOptionWriteMode, trackAtOnce)) {
            writeMode = trackAtOnce;
        }
    }
    auto options = vorx::Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    options->SetInt(vorx::kOptionWriteMode, writeMode);
    // The multiple is turned into KB/s and cut to a whole number: with a unit of 1385, a speed of
    // 2.5 gives 3462.5 and is passed as 3462.
    options->SetInt(vorx::kOptionWriteSpeed,
                    speedX > 0 ? static_cast<int32_t>(speedX * vorx::speedUnitKBs(discType)) : 0);
    writer->SetOptions(options.get());
    return writer;
}

bool discLost(vorx::IDisc* disc) {
    const auto medium = vorx::query<vorx::IMedium>(disc, vorx::kIdMedium);
    // A disc object that offers no medium counts as lost, which also keeps HasChanged() from being
    // called on null.
    return !medium || medium->HasChanged();
}

}  // namespace

bool CProject::write() {
    // Trying rather than waiting makes a second write fail at once. m_writing is held until the
    // write ends, but m_lock is not, so setters need not wait for it.
    std::unique_lock writing(m_writing, std::try_to_lock);
    if (!writing.owns_lock()) {
        return failWith(PELK_ERROR_DISC_CONTENTS_IN_USE, u"The project is being written already.");
    }
    // Taken once, so setter calls made during the write, even from the progress callback, affect
    // the next write and not this one.
    const Settings s = settings();
    if (!s.disc) {
        return failWith(PELK_ERROR_NO_DEST_DISC, u"No destination disc has been set.");
    }
    CWriteRun run(s.callback, s.userValue);
    // Declared after run and so destroyed before it; the scope never outlives the run it was
    // given.
    const CRunScope scope(run);
    const bool done = m_kind == Kind::data ? writeData(s, run) : eraseDisc(s, run);
    // The tray opens only after success, and the outcome of opening it does not change the result,
    // since the disc is already written or erased.
    if (done && s.openTray) {
        s.drive->OpenTray();
    }
    return done;
}

bool CProject::writeData(const Settings& s, CWriteRun& run) {
    if (!run.begin(CWriteRun::Stage::preparing)) {
        return aborted();
    }
    // The disc was chosen in an earlier call, so it is checked again before the image is built for
    // it.
    if (discLost(s.disc.get())) {
        return failWith(PELK_ERROR_DEST_DISC_LOST,
                        u"The destination disc is not in the drive any more.");
    }
    vorx::IManager* manager = m_host->manager();
    const auto writer = makeWriter(manager, s.drive.get(), s.discType,
                                   engineWriteMode(s.writeMode, s.finalize), s.speed);
    if (!writer) {
        return failWith(PELK_ERROR_CAN_NOT_WRITE, u"The drive cannot be used for writing.");
    }
    if (!writer->CreateDiscImage(m_tree->project())) {
        // A stop takes precedence over the engine's message: buildErrorCode() has no case for
        // kEngineStopped, and an abort must not be reported as a failed build.
        if (run.stopAsked()) {
            return aborted();
        }
        return failWith(buildErrorCode(run.firstError()), run.firstErrorText());
    }
    // Asked once the image exists but before Write(), so a disc that needs erasing is refused with
    // its contents untouched by this write.
    if (writer->NeedsErase()) {
        return failWith(PELK_ERROR_DISC_NOT_EMPTY,
                        u"The disc must be erased before it is written.");
    }
    // The last point to cancel before Write() starts. The writing stage is not begun when report()
    // answers false.
    if (!run.report(PELK_PHASE_PREPARING, 1.0) || !run.begin(CWriteRun::Stage::writing)) {
        return aborted();
    }
    if (!writer->Write()) {
        // Either sign is enough: the engine's first error can be kEngineStopped even when
        // stopAsked() is false.
        if (run.stopAsked() || run.firstError() == kEngineStopped) {
            return aborted();
        }
        return failWith(writeErrorCode(run.firstError()), run.firstErrorText());
    }
    return true;
}

bool CProject::eraseDisc(const Settings& s, CWriteRun& run) {
    if (!run.begin(CWriteRun::Stage::erasing)) {
        return aborted();
    }
    if (discLost(s.disc.get())) {
        return failWith(PELK_ERROR_DEST_DISC_LOST, u"The disc is not in the drive any more.");
    }
    // An erase has no finalize policy to honour, so it asks for plain disc at once, which
    // makeWriter() may still change to track at once.
    const auto writer =
        makeWriter(m_host->manager(), s.drive.get(), s.discType, vorx::kWriteDiscAtOnce, s.speed);
    if (!writer) {
        return failWith(PELK_ERROR_CAN_NOT_WRITE, u"The drive cannot be used for erasing.");
    }
    // A drive blanks a disc in one command: once begun, the erase runs to its end.
    bool changed = false;
    // changed only fills the parameter; success is judged by the return value.
    if (!writer->Erase(vorx::kEraseQuick, &changed)) {
        return failWith(writeErrorCode(run.firstError()), run.firstErrorText());
    }
    // The answer of report() is not used: the disc is already erased, so a stop asked for now must
    // not turn the result into a failure.
    run.report(PELK_PHASE_ERASING, 1.0);
    return true;
}

}  // namespace pelk2
