#pragma once
// What a project accepts of the engine's disc types and medium categories.

#include <cstdint>

// The disc-type filter of a project: the project manager of a project type has one, and the
// application names media after it. Implemented by the project managers; called on the GUI
// thread. Raises nothing.
class IDiscTypeFilter {
public:
    virtual ~IDiscTypeFilter() = default;
    // Whether the project can be written on the disc type.
    virtual bool AcceptsDiscType(std::int32_t discType) const = 0;
    // Whether the project can be written on some medium of the category (0 CD, 1 DVD,
    // 2 Blu-ray, 3 HD DVD).
    virtual bool AcceptsCategory(std::int32_t category) const = 0;
};
