#pragma once

#include <array>
#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"

namespace vanto {

// The 32-bit Mersenne Twister (MT19937) in its reference form. Not locked: a generator shared
// between threads is guarded by its user.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    // Seeded with the low 32 bits of the current time of the process-wide time manager.
    CMersenneTwisterRandomNumberGenerator();
    explicit CMersenneTwisterRandomNumberGenerator(std::uint32_t seed);

    // The reference initialisation of the state from one word.
    void seed(std::uint32_t value);
    std::uint32_t nextUInt32();

private:
    static constexpr std::uint32_t kStateSize = 624;
    static constexpr std::uint32_t kNeverSeeded = kStateSize + 1;

    void twist();

    std::array<std::uint32_t, kStateSize> m_state{};
    std::uint32_t m_index = kNeverSeeded;
};

// The process-wide generator, seeded from the time manager on first use and kept until exit.
// Not locked: its users share it from one thread.
template <>
struct TGlobalObjectCreator<CMersenneTwisterRandomNumberGenerator> {
    static void create(P<CMersenneTwisterRandomNumberGenerator>& out);
};

}  // namespace vanto
