#pragma once
// Which kinds of disc a data compilation fits on, and what each kind is called for the
// recorders at hand: eleven fits categories (0 CD, 1 DVD-RAM, 2 DVD, 3 DVD DL, 4 Blu-ray,
// 5 Blu-ray DL, 6 Blu-ray XL, 7 Blu-ray XL TL, 8 Blu-ray XL QL, 9 unused, 10 HD DVD), each
// with the largest capacity the writable disc types offer, and a name after the disc types
// the recorders actually write ("DVD±R/RW", or only "DVD±R"). The owning page sets the size
// it compares. Holds a reference to its host, which must outlive it. GUI thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the gauge asks of the application.
class IFitsOnDiscHost {
public:
    virtual ~IFitsOnDiscHost() = default;
    virtual bool IsWritingToImage() const = 0;
    // The disc types the engine writes (an image file can take any of them).
    virtual std::vector<std::int32_t> GetWriteableDiscTypes() const = 0;
    // The disc types the recorders of the computer write.
    virtual std::vector<std::int32_t> GetRecorderDiscTypes() = 0;
    // Bytes of a disc type; a hint above 0 asks for the largest capacity not above it, -1 for
    // the type's default; 0 for a type the engine does not write.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                                std::int64_t hintBytes) const = 0;
};

class CFitsOnDisc {
public:
    static constexpr std::int32_t kCategoryCount = 11;
    static constexpr std::int32_t kDiscTypeCount = 20;

    explicit CFitsOnDisc(IFitsOnDiscHost& host);
    virtual ~CFitsOnDisc() = default;

    // Recomputes the writable flags and the capacities from the disc types the recorders
    // write (every type the engine writes while an image file is the target); the size
    // becomes 0.
    void Refresh();
    // The compilation size the categories are compared with.
    void SetSize(std::int64_t bytes) { m_size = bytes; }
    std::int64_t GetSize() const { return m_size; }
    // True when the category's capacity is at least the size; a category without capacity
    // (-1) or outside 0-10 never fits.
    bool Fits(std::int32_t category) const;
    // The category's name in the current language, chosen from the writable disc types.
    std::u16string GetCategoryName(std::int32_t category) const;

    std::int64_t GetCategoryCapacity(std::int32_t category) const;
    bool IsWritable(std::int32_t discType) const;

private:
    IFitsOnDiscHost& m_host;
    std::int64_t m_size = 0;
    std::array<bool, kDiscTypeCount> m_writable{};
    std::array<std::int64_t, kCategoryCount> m_categoryCapacity{};
};
