#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vanto/data/Rect.h"

namespace vanto::gui {

// The enlarging path of CScalingImageScan for 4-byte pixels, on processors with AVX2: each
// source line is interpolated horizontally once into 32-bit values (source byte × 11-bit
// weight, summed over the two columns), and every target line is then the weighed sum of two
// such lines, shifted right by 22. The sum is the scan's own (vertical first, then horizontal)
// regrouped, so the bytes are the same. The last two interpolated lines are kept, one per line
// parity, so that the target lines between two source lines reuse them.
//
// Owns its buffers; one thread at a time; raises nothing beyond allocation failures.
class CBilinearLineScaler4 {
public:
    // Whether this path serves the scaling: 4-byte pixels, at least two source columns, no more
    // than twice fewer target columns than source columns (a group of four target pixels
    // then reads at most eight neighbouring source pixels), at least as many target lines as
    // source lines (so that interpolated lines are reused) and AVX2.
    static bool serves(CSize source, CSize target);

    CBilinearLineScaler4(std::int32_t sourceWidth, std::int32_t targetWidth);

    // The interpolated source line y, or nullptr when it is not kept.
    const std::uint32_t* findLine(std::int32_t y) const;
    // Interpolates source line y from its sourceWidth pixels and keeps it.
    const std::uint32_t* interpolateLine(std::int32_t y, const std::uint8_t* pixels);
    // Writes the target line (upper × (2048 − wy) + lower × wy) >> 22, wy at most 2048.
    void blendLines(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t wy,
                    std::uint8_t* out) const;
    // Forgets the kept lines (the source may have changed).
    void forget();

private:
    // The source pixel of the left tap of target column x and the weights of the left and
    // right taps (left in the low 16 bits); the right tap is the next pixel.
    std::vector<std::int32_t> m_left;
    std::vector<std::uint32_t> m_weights;
    // Per group of four target columns: the positions of their left and right taps among the
    // eight source pixels from the group's first left tap, or -1 for a group that cannot read
    // eight pixels there.
    std::vector<std::array<std::int32_t, 8>> m_groupTaps;
    std::int32_t m_sourceWidth;
    std::int32_t m_targetWidth;
    std::array<std::vector<std::uint32_t>, 2> m_lines;
    std::array<std::int32_t, 2> m_lineIndex = {-1, -1};
};

}  // namespace vanto::gui
