#pragma once
// The one state of a car-wizard run: the chosen player profile and which of its media is the
// target, the target's drive letter (a mount point here) and identity, the volume label, the
// target volume tree, the page flow, the modified flag and the player-type filter. It writes
// itself into an XML element (attributes "driveid", "notify", "volumelabel",
// "initializedbydrivestage", "ismodified", "playertypefilter"; children "player" and
// "volume") and reads itself back; a loaded state forgets its drive, so that drives are
// chosen anew. GUI thread.

#include <cstdint>

#include "cwz/data/PageFlow.h"
#include "cwz/data/PlayerDatabaseEntry.h"
#include "cwz/data/VolumeTree.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class wxXmlNode;

namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
}  // namespace graphics

namespace cwz::data {

class IPlayerProperties : public virtual vanto::IBase {
public:
    virtual void reset() = 0;
    virtual vanto::P<IPlayerDatabaseEntry> getPlayer() const = 0;
    // The medium of the player that is the target, its drive letter; markInitializedByDrive
    // starts the volume's drive stage, rebuildVolume is kept for the volume's rebuild.
    virtual void setDrive(const vanto::P<IMediumDrive>& drive, const vanto::String& driveLetter,
                          bool markInitializedByDrive, bool rebuildVolume) = 0;
    // The target medium; none without one.
    virtual vanto::P<IMediumDrive> getDrive() const = 0;
};

class CWizardData : public vanto::CObject,
                    public virtual IPlayerProperties,
                    public virtual IWizardPageFlowControl {
public:
    explicit CWizardData(std::int32_t playerTypeFilter = 3);

    // -- The wizard reset: modified off, volume and drive letter dropped, flow reset.
    void reset() override;

    // -- Player and target
    vanto::P<IPlayerDatabaseEntry> getPlayer() const override { return m_player; }
    void setPlayer(const vanto::P<IPlayerDatabaseEntry>& player);
    void setDrive(const vanto::P<IMediumDrive>& drive, const vanto::String& driveLetter,
                  bool markInitializedByDrive, bool rebuildVolume) override;
    vanto::P<IMediumDrive> getDrive() const override;
    const vanto::String& getDriveLetter() const { return m_driveLetter; }
    // What identifies the target beyond its mount point (a file-system UUID or a serial);
    // empty for optical drives and unknown volumes.
    const vanto::String& getTargetId() const { return m_targetId; }
    void setTargetId(const vanto::String& id) { m_targetId = id; }
    const vanto::String& getVolumeLabel() const { return m_volumeLabel; }
    void setVolumeLabel(const vanto::String& label) { m_volumeLabel = label; }
    // Drops the target volume (a new drive was chosen).
    void resetTargetVolume();
    std::int32_t getDriveStage() const { return m_stage; }

    // -- The target volume tree (none before the files page made one)
    vanto::P<CVolumeDirectory> getVolume() const { return m_volume; }
    void setVolume(const vanto::P<CVolumeDirectory>& volume) { m_volume = volume; }

    // -- Run state
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    std::int32_t getPlayerTypeFilter() const { return m_playerTypeFilter; }

    // -- The page flow
    std::int32_t getFirstPage(bool resumed) override { return m_flow->getFirstPage(resumed); }
    std::int32_t getNextPage(std::int32_t id) override { return m_flow->getNextPage(id); }
    std::int32_t getPreviousPage(std::int32_t id) override { return m_flow->getPreviousPage(id); }
    void setFlag(std::int32_t mask, bool on) override { m_flow->setFlag(mask, on); }
    bool isFlagSet(std::int32_t mask) override { return m_flow->isFlagSet(mask); }

    // -- The persistent form
    void writeXml(wxXmlNode* node, graphics::IResourceOutputStore& attachments) const;
    void readXml(wxXmlNode* node, graphics::IResourceInputStore& attachments);

private:
    vanto::P<IPlayerDatabaseEntry> m_player;
    std::int32_t m_driveId = -1;
    bool m_notify = false;
    vanto::P<CWizardPageFlowControl> m_flow;
    vanto::P<CVolumeDirectory> m_volume;
    vanto::String m_driveLetter;
    vanto::String m_targetId;
    vanto::String m_volumeLabel;
    std::int32_t m_stage = 0;
    bool m_modified = false;
    std::int32_t m_playerTypeFilter;
};

}  // namespace cwz::data
