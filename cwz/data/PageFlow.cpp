/*
 * Works out wizard navigation from the current page id and the flag word in m_flags. Both methods
 * first reduce the flags to a mode, then look the page up in a switch; neither changes any state.
 * No history is kept, so if a flag changes between Next and Back, Back follows the new flags and
 * not the pages actually visited. A page that has no move in the current mode returns its own id.
 * The two switches mirror each other by hand, so a change to the route in one usually needs its
 * counterpart in the other.
 */
#include "cwz/data/PageFlow.h"

namespace cwz::data {

namespace {

enum class EMode { copy, newProfile, edit };

// Edit is tested first and wins over copy. The flags start at kFlowCopy (1), so adding kFlowEdit
// without clearing copy gives 3, which is still edit. With neither bit set the mode is newProfile.
EMode modeOf(std::int32_t flags) {
    if ((flags & kFlowEdit) != 0) {
        return EMode::edit;
    }
    return (flags & kFlowCopy) != 0 ? EMode::copy : EMode::newProfile;
}

}  // namespace

std::int32_t CWizardPageFlowControl::getNextPage(std::int32_t id) {
    const EMode mode = modeOf(m_flags);
    const auto on = [this](std::int32_t bit) { return (m_flags & bit) != 0; };
    // Covers both newProfile and edit, which share the profile pages.
    const bool profile = mode != EMode::copy;
    switch (id) {
        case kRadioPage:
            return mode == EMode::copy ? kMediumPage : kNewProfilePage;
        case kMediumPage:
            // Only edit is held here; newProfile may walk the copy pages just as copy does.
            return mode == EMode::edit ? id : kFilelistPage;
        case kFilelistPage:
            return mode == EMode::edit ? id : kConverterProgressPage;
        case kConverterProgressPage:
            if (mode == EMode::edit) {
                return id;
            }
            // The two copy status pages have no case in this switch, so Next on them falls to the
            // default and stays put.
            return on(kFlowOptical) ? kCopyToOpticalDriveStatusPage : kCopyToFatStatusPage;
        case kNewProfilePage:
            if (mode == EMode::copy) {
                return id;
            }
            // Edit skips the clone page, and newProfile skips it only when there is no clone
            // source. In newProfile, flags 0 lead to page 5, flags 8 to page 7, and flags 72 (8 +
            // 64) to page 6.
            if (mode == EMode::newProfile && !on(kFlowNoCloneSource)) {
                return kCreateClonePage;
            }
            return on(kFlowMedia) ? kSupportedMediaPage : kSupportedFormatsPerMediaPage;
        case kCreateClonePage:
            return !profile         ? id
                   : on(kFlowMedia) ? kSupportedMediaPage
                                    : kSupportedFormatsPerMediaPage;
        case kSupportedMediaPage:
            return profile ? kSupportedFormatsPerMediaPage : id;
        case kSupportedFormatsPerMediaPage:
            // Without expert this is the last step before the final page. With expert the route is
            // 7, 9, 10, 11 if tags are on, 12, 8 if unsupported is on, then 15.
            return !profile          ? id
                   : on(kFlowExpert) ? kSupportedPlaylistsPerMediaPage
                                     : kFinalStatusPage;
        // The ids are not in route order: page 8 follows the sort order page 12, not page 7.
        case kUnsupportedFormatsPerMediaPage:
            return profile && on(kFlowExpert) ? kFinalStatusPage : id;
        case kSupportedPlaylistsPerMediaPage:
            return profile && on(kFlowExpert) ? kFilenameSettingsPage : id;
        case kFilenameSettingsPage:
            if (!profile || !on(kFlowExpert)) {
                return id;
            }
            return on(kFlowTags) ? kFiletagSettingsPage : kSortOrderPerMediaPage;
        case kFiletagSettingsPage:
            return profile && on(kFlowExpert) ? kSortOrderPerMediaPage : id;
        case kSortOrderPerMediaPage:
            if (!profile || !on(kFlowExpert)) {
                return id;
            }
            return on(kFlowUnsupported) ? kUnsupportedFormatsPerMediaPage : kFinalStatusPage;
        case kFinalStatusPage:
            // A finished profile run wraps round to the start page.
            return profile ? kRadioPage : id;
        default:
            return id;
    }
}

std::int32_t CWizardPageFlowControl::getPreviousPage(std::int32_t id) {
    const EMode mode = modeOf(m_flags);
    const auto on = [this](std::int32_t bit) { return (m_flags & bit) != 0; };
    const bool profile = mode != EMode::copy;
    const bool expert = on(kFlowExpert);
    switch (id) {
        case kRadioPage:
            return kRadioPage;
        case kMediumPage:
            return mode == EMode::edit ? id : kRadioPage;
        case kFilelistPage:
            return mode == EMode::edit ? id : kMediumPage;
        case kConverterProgressPage:
            return mode == EMode::edit ? id : kFilelistPage;
        case kNewProfilePage:
            return profile ? kRadioPage : id;
        case kCreateClonePage:
            if (!profile) {
                return id;
            }
            if (mode == EMode::edit && expert) {
                return on(kFlowMedia) ? kSupportedMediaPage : kNewProfilePage;
            }
            return kNewProfilePage;
        case kSupportedMediaPage:
            if (!profile) {
                return id;
            }
            if (mode == EMode::edit) {
                return kNewProfilePage;
            }
            // Next left out the clone page when there was no clone source, so Back has to leave it
            // out too.
            return on(kFlowNoCloneSource) ? kNewProfilePage : kCreateClonePage;
        case kSupportedFormatsPerMediaPage:
            if (!profile) {
                return id;
            }
            // The media page, when switched on, sits directly before this one in both profile
            // modes, so it is tested before the clone rules.
            if (on(kFlowMedia)) {
                return kSupportedMediaPage;
            }
            if (mode == EMode::edit) {
                return kNewProfilePage;
            }
            return on(kFlowNoCloneSource) ? kNewProfilePage : kCreateClonePage;
        case kUnsupportedFormatsPerMediaPage:
            return profile && expert ? kSortOrderPerMediaPage : id;
        case kSupportedPlaylistsPerMediaPage:
            return profile && expert ? kSupportedFormatsPerMediaPage : id;
        case kFilenameSettingsPage:
            return profile && expert ? kSupportedPlaylistsPerMediaPage : id;
        case kFiletagSettingsPage:
            return profile && expert ? kFilenameSettingsPage : id;
        case kSortOrderPerMediaPage:
            if (!profile || !expert) {
                return id;
            }
            return on(kFlowTags) ? kFiletagSettingsPage : kFilenameSettingsPage;
        case kCopyToOpticalDriveStatusPage:
        case kCopyToFatStatusPage:
            // Back passes over the progress page 3 and lands on the file list.
            return mode == EMode::edit ? id : kFilelistPage;
        case kFinalStatusPage:
            if (!profile) {
                return id;
            }
            // Mirrors the short route: without expert, page 7 led straight here.
            if (!expert) {
                return kSupportedFormatsPerMediaPage;
            }
            return on(kFlowUnsupported) ? kUnsupportedFormatsPerMediaPage : kSortOrderPerMediaPage;
        default:
            return id;
    }
}

}  // namespace cwz::data
