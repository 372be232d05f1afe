#pragma once
// What a project accepts of the engine's disc types and medium categories.

#include <cstdint>

// The disc-type filter of a project: the project manager of a project type has one, the
// insert-disc check refuses the media it does not accept, and the application names media after
// it. Implemented by the project managers; called on the GUI thread and on the insert-disc
// check's thread while the manager lives. Raises nothing.
class IDiscTypeFilter {
public:
    // What IsDiscAccepted is asked for: a medium in a drive, or a kind of medium being named.
    static constexpr std::int32_t kMediumInDrive = 0;
    static constexpr std::int32_t kMediumNamed = 1;
    // The capacity IsDiscAccepted gets when none is known.
    static constexpr std::int64_t kUnknownCapacity = -1;

    virtual ~IDiscTypeFilter() = default;
    // True: a medium that is neither blank nor rewritable is refused.
    virtual bool RequiresEmptyDisc() const = 0;
    // Whether the project can be written on the engine disc type.
    virtual bool IsDiscTypeAccepted(std::int32_t discType) const = 0;
    // Whether the project can be written on a medium of the disc type with the capacity in bytes
    // (kUnknownCapacity: not known); purpose is kMediumInDrive or kMediumNamed.
    virtual bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                                std::int32_t purpose) const = 0;
    // Whether the project can be written on some medium of the category (0 CD, 1 DVD,
    // 2 Blu-ray, 3 HD DVD).
    virtual bool IsDiscCategoryAccepted(std::int32_t category) const = 0;
};
