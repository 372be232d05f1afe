#pragma once

#include <vector>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace common::skin {

// A skin spread over several folders, later folders overriding earlier ones: one provider per
// usable folder, asked from the last to the first until one answers. An image counts only when
// its file exists. A folder that does not exist is skipped quietly; one whose "skin.xml" is
// missing, not well-formed or holds a bad value is left out with an error in the log (component
// "common.skin") naming the file, the line and the reason, so the folders below it, and in the
// end the suite's default skin, still answer.
//
// The providers are made by the constructor and never changed. GUI thread only, no lock.
// getColor, getImage, getSize and getFont raise vanto::CException when no folder answers;
// openResource then returns empty.
class CBaseSkinProviderFallback : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    // The folders in rising priority.
    explicit CBaseSkinProviderFallback(const std::vector<vanto::P<vanto::IURI>>& folders);

    std::uint32_t getColor(vanto::gui::EColor color) override;
    vanto::gui::SSkinImage getImage(vanto::gui::EImage image) override;
    std::int32_t getSize(vanto::gui::ESize size) override;
    vanto::gui::SSkinFont getFont(vanto::gui::EFont font) override;
    vanto::P<vanto::IURI> openResource(const vanto::String& folder,
                                       const vanto::String& fileName) override;

    // The number of folders that made it into the chain.
    std::size_t getProviderCount() const { return m_providers.size(); }

private:
    std::vector<vanto::P<vanto::gui::IBaseSkinProvider>> m_providers;
};

}  // namespace common::skin
