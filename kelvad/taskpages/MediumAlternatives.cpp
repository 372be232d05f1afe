// The medium alternatives of an insert request: the families named as a whole where the set
// holds all their types, the Blu-ray entry sized by the layers the data needs.
#include "kelvad/taskpages/MediumAlternatives.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kelvad/app/DiscNames.h"
#include "kelvad/taskpages/InsertDiscHost.h"

namespace {

// Disc types and groups of the engine.
constexpr std::int32_t kCDR = 1;
constexpr std::int32_t kCDRW = 2;
constexpr std::array<std::int32_t, 5> kSingleLayerDVD{4, 5, 6, 7, 8};
constexpr std::array<std::int32_t, 7> kListedDVD{4, 5, 6, 7, 8, 9, 11};
constexpr std::int32_t kDVDPlusRDL = 9;
constexpr std::int32_t kDVDMinusRDL = 11;
constexpr std::int32_t kBDR = 14;
constexpr std::int32_t kBDRE = 16;

constexpr std::int32_t kGroupCD = 0;
constexpr std::int32_t kGroupDVD = 1;
constexpr std::int32_t kGroupDVDDL = 3;
constexpr std::int32_t kGroupBluRay = 4;
constexpr std::int32_t kGroupBluRayDL = 5;
constexpr std::int32_t kGroupBluRayTL = 6;
constexpr std::int32_t kGroupBluRayQL = 7;

// The size hints that ask for the capacity of two, three and four layers.
constexpr std::int64_t kDualLayerHint = 43'008'000'000;
constexpr std::int64_t kTripleLayerHint = 86'016'000'000;
constexpr std::int64_t kQuadLayerHint = 122'880'000'000;

// Whether a Blu-ray type of the set holds the data without a hint (A) and at each hint
// (B two layers, C three, D four); a type outside the set holds nothing.
struct SLayerFit {
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    bool any() const { return a || b || c || d; }
    bool all() const { return a && b && c && d; }
};

SLayerFit layerFit(IInsertDiscHost& host, const std::set<std::int32_t>& types, std::int32_t type,
                   std::int64_t size) {
    SLayerFit fit;
    if (!types.contains(type)) {
        return fit;
    }
    fit.a = host.GetMaximumDiscCapacity(type, -1) > size;
    fit.b = host.GetMaximumDiscCapacity(type, kDualLayerHint) > size;
    fit.c = host.GetMaximumDiscCapacity(type, kTripleLayerHint) > size;
    fit.d = host.GetMaximumDiscCapacity(type, kQuadLayerHint) > size;
    return fit;
}

}  // namespace

vanto::String JoinMediumAlternatives(IInsertDiscHost& host, const std::set<std::int32_t>& discTypes,
                                     std::int64_t dataSize) {
    const auto has = [&discTypes](std::int32_t type) { return discTypes.contains(type); };
    std::vector<vanto::String> names;

    if (has(kCDR) && has(kCDRW)) {
        names.push_back(getDiscGroupShortName(kGroupCD, false));
    } else if (has(kCDR) || has(kCDRW)) {
        names.push_back(getDiscTypeName(has(kCDR) ? kCDR : kCDRW));
    }

    const bool allSingle = std::all_of(kSingleLayerDVD.begin(), kSingleLayerDVD.end(), has);
    const bool noSingle = std::none_of(kSingleLayerDVD.begin(), kSingleLayerDVD.end(), has);
    const bool bothDual = has(kDVDPlusRDL) && has(kDVDMinusRDL);
    if (allSingle && bothDual) {
        names.push_back(getDiscGroupShortName(kGroupDVD, false));
    } else if (bothDual && noSingle) {
        names.push_back(getDiscGroupShortName(kGroupDVDDL, false));
    } else {
        for (const std::int32_t type : kListedDVD) {
            if (has(type)) {
                names.push_back(getDiscTypeName(type));
            }
        }
    }

    const SLayerFit r = layerFit(host, discTypes, kBDR, dataSize);
    const SLayerFit e = layerFit(host, discTypes, kBDRE, dataSize);
    if (r.all() && e.all()) {
        names.push_back(getDiscGroupShortName(kGroupBluRay, false));
    } else if (r.any() || e.any()) {
        const auto dual = [](const SLayerFit& fit) { return fit.c && fit.d && fit.a; };
        const auto triple = [](const SLayerFit& fit) { return fit.d && fit.a; };
        std::int32_t group = kGroupBluRayQL;
        if (dual(r) || dual(e)) {
            group = kGroupBluRayDL;
        } else if (triple(r) || triple(e)) {
            group = kGroupBluRayTL;
        }
        names.push_back(getDiscGroupShortName(group, false));
    }

    const vanto::String separator = host.Localize("CInsertPage.Separator", ",") + " ";
    const vanto::String lastSeparator =
        vanto::String(" ") + host.Localize("CInsertPage.Or", "or") + " ";
    vanto::String text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? lastSeparator : separator;
        }
        text += names[i];
    }
    return text;
}
