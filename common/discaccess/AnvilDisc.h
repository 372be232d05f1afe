#pragma once

#include <string>
#include <vector>

#include "common/discaccess/Anvil.h"
#include "vanto/win32/MountTable.h"

namespace common::anvil::wx {

// Medium groups of the engine's medium types; any type outside 1 .. 14 is in none.
bool isCDMedium(std::int32_t mediumType);
bool isDVDMedium(std::int32_t mediumType);
bool isBluRayMedium(std::int32_t mediumType);
bool isRewritableMedium(std::int32_t mediumType);
bool isDoubleLayerMedium(std::int32_t mediumType);

// Where a file listed at the top of a disc can be read back: below the disc's mount point when
// the drive's device is mounted (as the mount table shows it), else the drive path joined with
// the name.
wxFileName listedFileSource(const std::vector<vanto::win32::MountEntry>& mounts,
                            const wxString& drivePath, const wxString& name);

// The medium in a drive: the engine disc (owned, released with the object), the path of the
// drive that holds it and its parts as read when it was made. The medium facts are asked anew
// on every call. Borrows the instance of its CAnvil. GUI thread; a writer it made uses the
// engine disc on its worker thread, so the disc object must live while its writer is used.
class CAnvilDisc : public CAnvilBase, public virtual IDisc {
public:
    CAnvilDisc(const PelkEntryPoints& api, PELK_HANDLE instance, CPelkHandle disc,
               const wxString& drivePath);

    bool hasAudio() const override { return m_hasAudio; }
    bool hasVideo() const override { return m_hasVideo; }
    bool hasData() const override { return m_hasData; }
    bool isEmpty() const override;
    bool isBluRay() const override;
    bool isCD() const override;
    bool isDVD() const override;
    bool isRewritable() const override;
    bool isDoubleLayer() const override;
    std::int32_t getMaxTitleLength() const override;
    std::int64_t getCapacity() const override;
    std::int64_t getFreeBytes() const override;
    std::int64_t getUsedBytes() const override;
    wxArrayDouble getWriteSpeeds() const override;
    vanto::P<IDataProjectWriter> createWriter() override;

    // The engine disc, borrowed.
    PELK_HANDLE disc() const { return m_disc.get(); }

protected:
    const wxString& drivePath() const { return m_drivePath; }

private:
    std::int32_t mediumType() const;

    CPelkHandle m_disc;
    wxString m_drivePath;
    bool m_hasAudio = false;
    bool m_hasVideo = false;
    bool m_hasData = false;
};

// A disc with an audio part.
class CAnvilAudioDisc : public CAnvilDisc, public IAudioDisc {
public:
    using CAnvilDisc::CAnvilDisc;
};

// A disc read as data, with its top level read once into a volume.
class CAnvilDataDisc : public CAnvilDisc, public IDataDisc {
public:
    using CAnvilDisc::CAnvilDisc;

    vanto::P<CDataVolume> getVolume() override;

private:
    vanto::P<CDataVolume> m_volume;
};

}  // namespace common::anvil::wx
