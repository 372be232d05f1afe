#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>

#include "common/discaccess/VolumeModel.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

class wxEvtHandler;

namespace common::anvil::wx {

class IDrive;
class IDisc;
class IDataDisc;
class IDataProject;
class IDataProjectWriter;

// The drives of the disc-access engine as one module sees them, in the engine's order. Every
// operation enumerates the drives first when that has not succeeded yet. GUI thread.
class IDiscAccess : public virtual vanto::IBase {
public:
    virtual std::int32_t getDriveCount() = 0;
    // The drive at index, or empty outside 0 .. count - 1.
    virtual vanto::P<IDrive> getDrive(std::int32_t index) = 0;
    // The first drive whose path equals path, ignoring case; empty when none does.
    virtual vanto::P<IDrive> findDrive(const wxString& path) = 0;
    // Closes every drive's engine handles; the drive objects stay.
    virtual void closeDrives() = 0;
    virtual bool isEnumerated() const = 0;
};

// One drive: its path and name, its tray and the disc object of the medium in it, kept until
// closeDisc. Operations that reach the engine give an empty result when the drive cannot be
// opened. GUI thread.
class IDrive : public virtual vanto::IBase {
public:
    // The medium's disc object: an audio disc when the medium has an audio part, else a data
    // disc; empty without a medium.
    virtual vanto::P<IDisc> getDisc() = 0;
    // The medium as a data disc; empty without a medium or when getDisc already made an audio
    // disc of it.
    virtual vanto::P<IDataDisc> getDataDisc() = 0;
    virtual void closeDisc() = 0;
    virtual wxString getPath() const = 0;
    virtual wxString getDevicePath() const = 0;
    // "Drive PATH [NAME]" in the user's language.
    virtual wxString getDisplayName() const = 0;
    virtual bool openTray() = 0;
    virtual bool closeTray() = 0;
};

// The medium in a drive. GUI thread; the writer it makes borrows it.
class IDisc : public virtual vanto::IBase {
public:
    virtual bool hasAudio() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool hasData() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isBluRay() const = 0;
    virtual bool isCD() const = 0;
    virtual bool isDVD() const = 0;
    virtual bool isRewritable() const = 0;
    virtual bool isDoubleLayer() const = 0;
    virtual std::int32_t getMaxTitleLength() const = 0;
    virtual std::int64_t getCapacity() const = 0;
    virtual std::int64_t getFreeBytes() const = 0;
    virtual std::int64_t getUsedBytes() const = 0;
    // The write speeds the engine offers for this medium (multiples of its 1x rate), in the
    // engine's order; empty when the engine cannot target the medium.
    virtual wxArrayDouble getWriteSpeeds() const = 0;
    // A writer for this medium; the disc object must live while the writer is used.
    virtual vanto::P<IDataProjectWriter> createWriter() = 0;
};

// A disc with an audio part.
class IAudioDisc : public virtual IDisc {};

// A disc read as data: its top level as a volume.
class IDataDisc : public virtual IDisc {
public:
    // The disc's title and top-level items, read on the first call and kept; folders are listed
    // without their contents.
    virtual vanto::P<CDataVolume> getVolume() = 0;
};

// A project handed to the engine with a type (0 leaves the engine's default).
class IProject : public virtual vanto::IBase {
public:
    virtual void setType(std::int32_t type) = 0;
    virtual std::int32_t getType() const = 0;
};

// A project that writes a data volume.
class IDataProject : public virtual IProject {
public:
    virtual vanto::P<CDataVolume> getVolume() const = 0;
};

// Work that runs in the background and can be cancelled. GUI thread.
class IProjectWriter : public virtual vanto::IBase {
public:
    // Asks the running work to stop at the engine's next progress report.
    virtual void cancel() = 0;
    // True before any work was started and once the latest work has ended.
    virtual bool isFinished() const = 0;
};

// Writes data projects to a disc and erases rewritable discs on a thread of its own, reporting
// start, progress and end as CProjectWriteEvent to the handler (none when it is null). The
// handler must live until the end event arrived. GUI thread.
class IDataProjectWriter : public virtual IProjectWriter {
public:
    // True when the write was started; false when nothing was started and no event will come
    // (the engine's last error tells why).
    virtual bool writeData(IDataProject* project, wxEvtHandler* handler, double speed) = 0;
    // Only for rewritable media; the same answers as writeData.
    virtual bool erase(wxEvtHandler* handler, double speed, bool openTray) = 0;
};

}  // namespace common::anvil::wx
