#pragma once
// The engine's option filters: a filter of fixed restrictions per option (what rule builders
// and the writer's provider hand out), the chain of filters and the rule builder.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "vorx/Writer.h"

namespace vorx::engine {

// What one option may take: closed value ranges (none at all when empty after a restriction)
// and a default. An option without restriction allows everything.
class OptionRestriction {
public:
    // Allows lowest..highest besides what is allowed already.
    void Allow(int32_t lowest, int32_t highest);
    // Keeps only the part of what is allowed that lies in lowest..highest; an option allowed
    // everything before allows just lowest..highest afterwards.
    void Restrict(int32_t lowest, int32_t highest);
    void SetDefault(int32_t value) { default_ = value; }

    bool Allows(int32_t value) const;
    std::optional<int32_t> Default() const { return default_; }
    // The allowed value nearest to value (the lower one of two as near); none when nothing is
    // allowed.
    std::optional<int32_t> Nearest(int32_t value) const;

private:
    void Normalize();
    bool restricted_ = false;
    std::vector<std::pair<int32_t, int32_t>> ranges_;
    std::optional<int32_t> default_;
};

using OptionRestrictions = std::map<int32_t, OptionRestriction>;

// A new filter of the restrictions, one reference. It never changes; any thread may ask it.
IOptionsFilter* MakeOptionsFilter(OptionRestrictions restrictions);
// A new empty chain (interface id 101), one reference.
IOptionsFilterChain* MakeOptionsFilterChain();
// A new rule builder (interface id 147), one reference.
IBuildOptionsFilter* MakeBuildOptionsFilter();

}  // namespace vorx::engine
