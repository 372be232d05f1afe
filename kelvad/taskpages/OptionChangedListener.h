#pragma once
// Told by the write-option controls which option a user's click changed.

#include <cstdint>

class IOptionChangedListener {
public:
    // The engine write option of that id (or the job setting behind a button) changed.
    virtual void OnOptionChanged(std::int32_t optionId) = 0;

protected:
    ~IOptionChangedListener() = default;
};
