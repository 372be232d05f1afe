#pragma once
// The rules of the insert-and-options pages that need no window: the features they ask, which
// projects offer copies, the help topic by project type, and the copy count a typed number
// becomes.

#include <cstdint>
#include <string>

namespace optionsrules {

// Writing an image file instead of a disc; the speed list and the copy count; the strip of
// toggle buttons in place of the summary and the options dialog.
inline constexpr std::uint32_t kFeatureImageFile = 47;
inline constexpr std::uint32_t kFeatureSpeedAndCopies = 49;
inline constexpr std::uint32_t kFeatureOptionsStrip = 75;
inline constexpr std::int32_t kMaxCopies = 999;

// Copies are offered with the speed feature, except for backups (15), disc spanning (32) and a
// continued disc (start mode 2).
bool OffersCopies(bool speedFeature, std::int32_t projectType, std::int32_t startMode);

// The page's help topic for the project type; empty where the insert page's topic stays.
std::u16string OptionsHelpTopic(std::int32_t projectType);

// The copy count a typed position becomes: at least one more than the copies written, at most
// kMaxCopies.
std::int32_t ClampCopies(std::int32_t typed, std::int32_t copiesWritten);

}  // namespace optionsrules
