#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Numbers of the features that the start-up and the command line test by name. Every other
// place asks with the number its own code names.
namespace Feature {
inline constexpr std::uint32_t kProjects = 1;
inline constexpr std::uint32_t kAudioMenu = 2;
inline constexpr std::uint32_t kCoverEditor = 3;
inline constexpr std::uint32_t kMovieMenu = 11;
inline constexpr std::uint32_t kCompressedAudio = 18;
inline constexpr std::uint32_t kAudioDevices = 20;
inline constexpr std::uint32_t kCoverEditorOption = 21;
inline constexpr std::uint32_t kAutorunDisc = 22;
inline constexpr std::uint32_t kAuthoring = 23;
inline constexpr std::uint32_t kAuthoringAll = 24;
inline constexpr std::uint32_t kBluRayVideo = 25;
inline constexpr std::uint32_t kSkins = 54;
inline constexpr std::uint32_t kUserSkins = 57;
inline constexpr std::uint32_t kUserSkinsOwn = 58;
inline constexpr std::uint32_t kJumpList = 68;
inline constexpr std::uint32_t kNotificationMode = 69;
inline constexpr std::uint32_t kCoverEditorOption2 = 77;
inline constexpr std::uint32_t kCoverEditorOption3 = 79;
}  // namespace Feature

// The edition's set of 88 numbered features (0 to 87): which optional tasks, pages, options and
// services this build offers. Empty until initialised; a number outside the set counts as off.
// Filled once on the GUI thread before any other thread exists, read-only afterwards, so any
// thread may read it. Raises nothing.
class CFeatureSet {
public:
    static constexpr std::uint32_t kFeatureCount = 88;

    // The empty set: every feature off.
    CFeatureSet() = default;
    // Sized and cleared, then the given features on (numbers outside the set are ignored).
    explicit CFeatureSet(std::initializer_list<std::uint32_t> enabled);

    // The features of this build's edition.
    static CFeatureSet ThisBuild();

    // Sizes the set to 88 features, switches every one off, then the given ones on.
    void Init(std::initializer_list<std::uint32_t> enabled);
    bool IsEnabled(std::uint32_t feature) const;
    // 0 before Init, 88 after.
    std::size_t GetSize() const { return m_bits.size(); }

    // Derived answers that several parts share.
    // Video-disc authoring: either of its two features.
    bool HasAuthoring() const;
    // Importing user skins: either of its two features.
    bool HasUserSkins() const;
    // The features that need the audio devices, checked at start-up.
    bool HasAudioFeature() const;
    // The features that offer the software-rendering option.
    bool HasGraphicsFeature() const;
    // The option value handed to the hosted cover editor.
    std::uint32_t GetCoverEditorOptions() const;

private:
    std::vector<bool> m_bits;
};
