/*
 * Keeps the numbered on/off switches of an edition in one bit vector and answers from it. Init
 * sizes and fills the vector; every later question, the combined ones included, goes through
 * IsEnabled, so an unfilled set answers "off" throughout.
 */
#include "kelvad/app/FeatureSet.h"

namespace {

// The cover editor's options without the optional flags, and the flag of each feature.
constexpr std::uint32_t kCoverEditorBaseOptions = 520193;
// Each flag is a single bit above the base value (520193 is below 2 to the 19th), so adding one
// sets exactly that bit.
constexpr std::uint32_t kCoverEditorOption2Flag = 2097152;
constexpr std::uint32_t kCoverEditorOption3Flag = 4194304;
constexpr std::uint32_t kCoverEditorOptionFlag = 1048576;

}  // namespace

CFeatureSet::CFeatureSet(std::initializer_list<std::uint32_t> enabled) {
    Init(enabled);
}

CFeatureSet CFeatureSet::ThisBuild() {
    // 69: a finished job is announced in the desktop's notification area while the suite is
    // not in front. 50: the encrypted data disc.
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 47, 49, 50,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

void CFeatureSet::Init(std::initializer_list<std::uint32_t> enabled) {
    // Clears as well as sizes, so a second Init replaces the earlier choice and adds nothing to
    // it.
    m_bits.assign(kFeatureCount, false);
    for (const std::uint32_t feature : enabled) {
        // The vector's index operator checks no bounds, so a number of 88 or more must be dropped
        // here.
        if (feature < kFeatureCount) {
            m_bits[feature] = true;
        }
    }
}

bool CFeatureSet::IsEnabled(std::uint32_t feature) const {
    // The size test comes first: before Init the size is 0 and the index is never reached.
    return feature < m_bits.size() && m_bits[feature];
}

bool CFeatureSet::HasAuthoring() const {
    return IsEnabled(Feature::kAuthoring) || IsEnabled(Feature::kAuthoringAll);
}

bool CFeatureSet::HasUserSkins() const {
    return IsEnabled(Feature::kUserSkins) || IsEnabled(Feature::kUserSkinsOwn);
}

bool CFeatureSet::HasAudioFeature() const {
    for (const std::uint32_t feature :
         {Feature::kAudioMenu, Feature::kMovieMenu, Feature::kCompressedAudio,
          Feature::kAudioDevices, Feature::kAuthoring, Feature::kAuthoringAll,
          Feature::kBluRayVideo}) {
        if (IsEnabled(feature)) {
            return true;
        }
    }
    return false;
}

bool CFeatureSet::HasGraphicsFeature() const {
    return IsEnabled(Feature::kAutorunDisc) || HasAuthoring() || IsEnabled(Feature::kSkins);
}

std::uint32_t CFeatureSet::GetCoverEditorOptions() const {
    // With the features of ThisBuild only number 21 of the three is on: 520193 + 1048576 =
    // 1568769.
    std::uint32_t options = kCoverEditorBaseOptions;
    if (IsEnabled(Feature::kCoverEditorOption2)) {
        options += kCoverEditorOption2Flag;
    }
    if (IsEnabled(Feature::kCoverEditorOption3)) {
        options += kCoverEditorOption3Flag;
    }
    if (IsEnabled(Feature::kCoverEditorOption)) {
        options += kCoverEditorOptionFlag;
    }
    return options;
}
