#pragma once
// The virtual disc of an image in its three kinds: data, audio, and mixed (both, its parts a
// data and an audio disc over the same engine disc). Callers ask a disc for IDataDisc and
// IAudioDisc to learn what it offers.

#include "isobrowser/Engine.h"

namespace pelk2::utils {

class CDataDiscFileObjectCursor;

class IDisc : public virtual vanto::IBase {
public:
    virtual bool isVirtual() = 0;
    // The image the disc comes from; may be null.
    virtual vanto::P<vanto::IURI> getSourceUri() = 0;
    // The engine disc, no reference added.
    virtual PELK_HANDLE getHandle() = 0;
};

class IDataDisc : public virtual IDisc {
public:
    virtual vanto::String getTitle() = 0;
    // A cursor over the folder at path, standing on the folder itself.
    virtual vanto::P<CDataDiscFileObjectCursor> createCursor(const vanto::String& path) = 0;
};

class IAudioDisc : public virtual IDisc {
public:
    virtual std::int32_t getTrackCount() = 0;
};

// What the three kinds share: one engine reference and a clone of the source URI.
class CDiscHandle {
public:
    CDiscHandle(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri);
    ~CDiscHandle();
    CDiscHandle(const CDiscHandle&) = delete;
    CDiscHandle& operator=(const CDiscHandle&) = delete;
    PELK_HANDLE handle() const { return m_disc; }
    // A new reference to the kept clone; null when the disc has no source.
    vanto::P<vanto::IURI> sourceUri() const { return m_sourceUri; }

private:
    PELK_HANDLE m_disc;
    vanto::P<vanto::IURI> m_sourceUri;
};

class CDataDisc : public vanto::CObject, public IDataDisc {
public:
    CDataDisc(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri) : m_disc(disc, sourceUri) {}
    bool isVirtual() override;
    vanto::P<vanto::IURI> getSourceUri() override { return m_disc.sourceUri(); }
    PELK_HANDLE getHandle() override { return m_disc.handle(); }
    vanto::String getTitle() override;
    vanto::P<CDataDiscFileObjectCursor> createCursor(const vanto::String& path) override;

private:
    CDiscHandle m_disc;
};

class CAudioDisc : public vanto::CObject, public IAudioDisc {
public:
    CAudioDisc(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri)
        : m_disc(disc, sourceUri) {}
    bool isVirtual() override;
    vanto::P<vanto::IURI> getSourceUri() override { return m_disc.sourceUri(); }
    PELK_HANDLE getHandle() override { return m_disc.handle(); }
    std::int32_t getTrackCount() override;

private:
    CDiscHandle m_disc;
};

class CMixedDisc : public vanto::CObject, public IDataDisc, public IAudioDisc {
public:
    CMixedDisc(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri);
    bool isVirtual() override;
    vanto::P<vanto::IURI> getSourceUri() override { return m_disc.sourceUri(); }
    PELK_HANDLE getHandle() override { return m_disc.handle(); }
    vanto::String getTitle() override { return m_dataPart->getTitle(); }
    // Out of line: the cursor's class is complete only where its header is included.
    vanto::P<CDataDiscFileObjectCursor> createCursor(const vanto::String& path) override;
    std::int32_t getTrackCount() override { return m_audioPart->getTrackCount(); }

private:
    CDiscHandle m_disc;
    vanto::P<CDataDisc> m_dataPart;
    vanto::P<CAudioDisc> m_audioPart;
};

}  // namespace pelk2::utils
