#pragma once

namespace common::skin {

// Mixed into wx controls that paint their own skin. When isSelfSkinning answers true, the
// skin traverser neither changes nor hooks the control (its children are still skinned).
class ISkinnableControl {
public:
    virtual ~ISkinnableControl() = default;
    virtual bool isSelfSkinning() = 0;
};

}  // namespace common::skin
