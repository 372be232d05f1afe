#pragma once
// The car wizard's page flow: from the current page id and the flags the pages set, which page
// comes next, which one Back returns to and where a run starts.

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"

namespace cwz::data {

// Page ids.
enum PageId : std::int32_t {
    kRadioPage = 0,
    kMediumPage = 1,
    kFilelistPage = 2,
    kConverterProgressPage = 3,
    kNewProfilePage = 4,
    kCreateClonePage = 5,
    kSupportedMediaPage = 6,
    kSupportedFormatsPerMediaPage = 7,
    kUnsupportedFormatsPerMediaPage = 8,
    kSupportedPlaylistsPerMediaPage = 9,
    kFilenameSettingsPage = 10,
    kFiletagSettingsPage = 11,
    kSortOrderPerMediaPage = 12,
    kCopyToOpticalDriveStatusPage = 13,
    kCopyToFatStatusPage = 14,
    kFinalStatusPage = 15,
    kPageCount = 16,
};

// Flow flags.
inline constexpr std::int32_t kFlowCopy = 1;
inline constexpr std::int32_t kFlowEdit = 2;
inline constexpr std::int32_t kFlowExpert = 4;
inline constexpr std::int32_t kFlowNoCloneSource = 8;
inline constexpr std::int32_t kFlowOptical = 16;
inline constexpr std::int32_t kFlowTags = 32;
inline constexpr std::int32_t kFlowMedia = 64;
inline constexpr std::int32_t kFlowUnsupported = 128;

class IWizardPageFlowControl : public virtual vanto::IBase {
public:
    virtual void reset() = 0;
    virtual std::int32_t getFirstPage(bool resumed) = 0;
    virtual std::int32_t getNextPage(std::int32_t pageId) = 0;
    virtual std::int32_t getPreviousPage(std::int32_t pageId) = 0;
    virtual void setFlag(std::int32_t mask, bool on) = 0;
    // True when every bit of the mask is set (0: true).
    virtual bool isFlagSet(std::int32_t mask) = 0;
};

// The standard flow (copy runs and profile runs); flags start at kFlowCopy.
class CWizardPageFlowControl : public vanto::CObject, public virtual IWizardPageFlowControl {
public:
    void reset() override { m_flags = kFlowCopy; }
    std::int32_t getFirstPage(bool resumed) override { return resumed ? kMediumPage : kRadioPage; }
    std::int32_t getNextPage(std::int32_t pageId) override;
    std::int32_t getPreviousPage(std::int32_t pageId) override;
    void setFlag(std::int32_t mask, bool on) override {
        m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
    }
    bool isFlagSet(std::int32_t mask) override { return (m_flags & mask) == mask; }

private:
    std::int32_t m_flags = kFlowCopy;
};

}  // namespace cwz::data
