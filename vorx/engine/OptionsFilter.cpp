/*
 * Decides which values an option may take and what replaces a refused one. OptionRestriction holds
 * the ranges and default of one option; a fixed filter answers from a map of them, a chain asks
 * several filters and looks for a value that suits them all, and the builder gathers rules between
 * BeginBuild and EndBuild and turns them into a fixed filter. Chain and builder guard their state
 * with a lock, while the fixed filter needs none as its map is const.
 */
#include "vorx/engine/OptionsFilter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "vorx/Objects.h"

namespace vorx::engine {

void OptionRestriction::Allow(int32_t lowest, int32_t highest) {
    // A reversed range changes nothing here: an unrestricted option stays open to every value.
    if (lowest > highest) {
        return;
    }
    if (!restricted_) {
        // Everything was allowed; from now on only what is allowed explicitly.
        restricted_ = true;
        ranges_.clear();
    }
    ranges_.emplace_back(lowest, highest);
    Normalize();
}

void OptionRestriction::Restrict(int32_t lowest, int32_t highest) {
    if (!restricted_) {
        restricted_ = true;
        ranges_.clear();
        // A reversed range leaves the list empty while restricted_ is set, so from here on no
        // value is allowed until Allow adds one.
        if (lowest <= highest) {
            ranges_.emplace_back(lowest, highest);
        }
        return;
    }
    // Cutting sorted, separate ranges keeps them sorted and separate, so Normalize is not needed:
    // 1..5 and 8..12 cut to 4..9 give 4..5 and 8..9.
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (const auto& [lo, hi] : ranges_) {
        const int32_t from = std::max(lo, lowest);
        const int32_t to = std::min(hi, highest);
        if (from <= to) {
            kept.emplace_back(from, to);
        }
    }
    ranges_ = std::move(kept);
}

void OptionRestriction::Normalize() {
    std::sort(ranges_.begin(), ranges_.end());
    std::vector<std::pair<int32_t, int32_t>> merged;
    for (const auto& range : ranges_) {
        // Touching ranges join as well: 1..4 and 5..9 become 1..9. The sum is done in 64 bits
        // because adding 1 to the highest int32_t would overflow.
        if (!merged.empty() && int64_t{range.first} <= int64_t{merged.back().second} + 1) {
            // The larger end counts, since a range may lie within the one before: 1..10 followed
            // by 2..3 stays 1..10.
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    ranges_ = std::move(merged);
}

bool OptionRestriction::Allows(int32_t value) const {
    if (!restricted_) {
        return true;
    }
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [value](const auto& r) { return value >= r.first && value <= r.second; });
}

std::optional<int32_t> OptionRestriction::Nearest(int32_t value) const {
    if (!restricted_) {
        return value;
    }
    std::optional<int32_t> best;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const auto& [lo, hi] : ranges_) {
        const int32_t candidate = std::clamp(value, lo, hi);
        const int64_t distance = std::llabs(int64_t{candidate} - value);
        // Strictly less keeps the earlier, lower range on a tie: for 25 between 10..20 and 30..40,
        // both 20 and 30 are 5 away and 20 stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

namespace {

// How far around a value a chain whose members pull apart looks for one that all of them
// allow: option values are small codes or speeds in KB/s, well inside this distance.
constexpr int64_t kSearchDistance = 1 << 17;

class COptionsFilter final : public CSharedObject_Impl<IOptionsFilter, kIdOptionsFilter> {
public:
    explicit COptionsFilter(OptionRestrictions restrictions)
        : restrictions_(std::move(restrictions)) {}

    bool IsValueAllowed(int32_t option, int32_t value) override {
        const OptionRestriction* r = find(option);
        return !r || r->Allows(value);
    }
    bool GetDefaultValue(int32_t option, int32_t* value) override {
        const OptionRestriction* r = find(option);
        if (!r || !r->Default()) {
            return false;
        }
        if (value) {
            *value = *r->Default();
        }
        return true;
    }
    bool CorrectValue(int32_t option, int32_t value, int32_t* corrected) override {
        const OptionRestriction* r = find(option);
        // False covers two cases: the value is fine, or there is nothing to replace it with.
        // IsValueAllowed tells them apart.
        if (!r || r->Allows(value)) {
            return false;
        }
        std::optional<int32_t> replacement = r->Default();
        // The default goes first even when a range end is nearer: with 4..16 and default 8, 20
        // becomes 8. A default that a later restriction has cut off gives way to the nearest
        // allowed value.
        if (!replacement || !r->Allows(*replacement)) {
            replacement = r->Nearest(value);
        }
        if (!replacement) {
            return false;
        }
        if (corrected) {
            *corrected = *replacement;
        }
        return true;
    }

private:
    ~COptionsFilter() override = default;
    const OptionRestriction* find(int32_t option) const {
        const auto it = restrictions_.find(option);
        return it == restrictions_.end() ? nullptr : &it->second;
    }
    const OptionRestrictions restrictions_;
};

class COptionsFilterChain final
    : public CSharedObject_Impl<IOptionsFilterChain, kIdOptionsFilterChain> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdOptionsFilter) {
            *out = static_cast<IOptionsFilter*>(this);
            AddRef();
            return true;
        }
        return CSharedObject_Impl::QueryInterface(id, out);
    }
    bool AppendFilter(IOptionsFilter* filter) override {
        // A chain holding itself would call itself without end and keep its own reference count
        // up.
        if (!filter || filter == this) {
            return false;
        }
        std::lock_guard guard(lock_);
        filters_.push_back(Ref<IOptionsFilter>::share(filter));
        return true;
    }
    int32_t GetFilterCount() override { return static_cast<int32_t>(snapshot().size()); }

    bool IsValueAllowed(int32_t option, int32_t value) override {
        return allowedByAll(snapshot(), option, value);
    }
    bool GetDefaultValue(int32_t option, int32_t* value) override {
        const auto filters = snapshot();
        std::optional<int32_t> first;
        for (const auto& filter : filters) {
            int32_t candidate = 0;
            if (!filter->GetDefaultValue(option, &candidate)) {
                continue;
            }
            if (allowedByAll(filters, option, candidate)) {
                return answer(candidate, value);
            }
            first = first.value_or(candidate);
        }
        // No member's default suits all of them: the value all allow nearest the first default.
        if (!first) {
            return false;
        }
        const std::optional<int32_t> found = findAllowed(filters, option, *first);
        return found && answer(*found, value);
    }
    bool CorrectValue(int32_t option, int32_t value, int32_t* corrected) override {
        const auto filters = snapshot();
        if (allowedByAll(filters, option, value)) {
            return false;
        }
        const std::optional<int32_t> found = findAllowed(filters, option, value);
        return found && answer(*found, corrected);
    }

private:
    using Filters = std::vector<Ref<IOptionsFilter>>;
    ~COptionsFilterChain() override = default;

    static bool answer(int32_t found, int32_t* value) {
        if (value) {
            *value = found;
        }
        return true;
    }
    static bool allowedByAll(const Filters& filters, int32_t option, int32_t value) {
        // With no members all_of is true, so an empty chain allows every value and corrects none.
        return std::all_of(filters.begin(), filters.end(), [&](const auto& filter) {
            return filter->IsValueAllowed(option, value);
        });
    }
    // A value every member allows in place of value: first the corrections of the members
    // from the last to the first (so the first has the last word), the members' defaults and
    // each member's own correction; when the members pull apart, the allowed value nearest to
    // value (the lower one of two as near).
    static std::optional<int32_t> findAllowed(const Filters& filters, int32_t option,
                                              int32_t value) {
        std::vector<int32_t> candidates;
        int32_t passed = value;
        for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
            int32_t next = passed;
            if ((*it)->CorrectValue(option, passed, &next)) {
                passed = next;
            }
        }
        candidates.push_back(passed);
        for (const auto& filter : filters) {
            int32_t candidate = 0;
            if (filter->GetDefaultValue(option, &candidate)) {
                candidates.push_back(candidate);
            }
            if (filter->CorrectValue(option, value, &candidate)) {
                candidates.push_back(candidate);
            }
        }
        for (const int32_t candidate : candidates) {
            if (allowedByAll(filters, option, candidate)) {
                return candidate;
            }
        }
        // Both callers have found value itself refused, so the search starts one away. Example:
        // one member allows 4..16 with default 8, the other 1..6 with default 2. For 8 the
        // candidates are 8 and 2, each refused by one member; then 7 and 9 fail and 6 is found. If
        // nothing fits, up to 262144 values are put to the members.
        for (int64_t distance = 1; distance <= kSearchDistance; ++distance) {
            for (const int64_t candidate : {int64_t{value} - distance, int64_t{value} + distance}) {
                // Bounds are checked in 64 bits before the cast, so near the ends of int32_t no
                // candidate wraps round to a far value.
                if (candidate >= std::numeric_limits<int32_t>::min() &&
                    candidate <= std::numeric_limits<int32_t>::max() &&
                    allowedByAll(filters, option, static_cast<int32_t>(candidate))) {
                    return static_cast<int32_t>(candidate);
                }
            }
        }
        return std::nullopt;
    }
    // Members are asked on a copy outside the lock, so a member that calls back into the chain
    // does not deadlock on lock_, and a filter appended meanwhile counts from the next question
    // on.
    Filters snapshot() {
        std::lock_guard guard(lock_);
        return filters_;
    }

    std::mutex lock_;
    Filters filters_;
};

class CBuildOptionsFilter final
    : public CSharedObject_Impl<IBuildOptionsFilter, kIdBuildOptionsFilter> {
public:
    void BeginBuild() override {
        std::lock_guard guard(lock_);
        building_ = true;
        rules_.clear();
    }
    bool AddRule(int32_t option, int32_t lowest, int32_t highest, int32_t defaultValue) override {
        if (lowest > highest || defaultValue < lowest || defaultValue > highest) {
            return false;
        }
        std::lock_guard guard(lock_);
        if (!building_) {
            return false;
        }
        OptionRestriction& r = rules_[option];
        // Rules for one option narrow each other and the first default stays: 1..10 with default
        // 3, then 2..6 with default 5, leaves 2..6 and 3. Rules that do not overlap leave nothing
        // allowed.
        r.Restrict(lowest, highest);
        if (!r.Default()) {
            r.SetDefault(defaultValue);
        }
        return true;
    }
    bool EndBuild() override {
        std::lock_guard guard(lock_);
        if (!building_) {
            return false;
        }
        building_ = false;
        // The filter gets a copy of the rules, so a later build does not alter filters already
        // handed out; until EndBuild, GetFilter goes on giving the previous one.
        filter_ = Ref<IOptionsFilter>::adopt(MakeOptionsFilter(rules_));
        return true;
    }
    IOptionsFilter* GetFilter() override {
        std::lock_guard guard(lock_);
        // The copy adds a reference and detach passes it to the caller, so the builder keeps its
        // own.
        return Ref<IOptionsFilter>(filter_).detach();
    }

private:
    ~CBuildOptionsFilter() override = default;
    std::mutex lock_;
    bool building_ = false;
    OptionRestrictions rules_;
    Ref<IOptionsFilter> filter_;
};

}  // namespace

IOptionsFilter* MakeOptionsFilter(OptionRestrictions restrictions) {
    return new COptionsFilter(std::move(restrictions));
}

IOptionsFilterChain* MakeOptionsFilterChain() {
    return new COptionsFilterChain;
}

IBuildOptionsFilter* MakeBuildOptionsFilter() {
    return new CBuildOptionsFilter;
}

}  // namespace vorx::engine
