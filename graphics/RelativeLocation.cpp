/*
 * Reduces each rectangle to its centre and searches, per element and direction, for the nearest
 * centre inside a 90-degree cone. The constructor stores the results in one flat table and notes
 * which elements were found by another, so the accessors only look things up. The work grows with
 * the square of the number of elements.
 */
#include "graphics/RelativeLocation.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

// Farther than any document coordinate: the start of the search for the nearest element.
constexpr double kFarAway = 99999999.0;
// Half a right angle: an element exactly 45 degrees off a direction is not a neighbour in it.
constexpr double kQuarterPi = 0.7853981633974483;

// The order must match the Direction enum, whose values index this table.
const CRealPoint kDirectionVectors[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

}  // namespace

int CRelativeLocation::findNeighbour(const std::vector<CRealPoint>& centres, int from,
                                     const CRealPoint& direction) {
    const CRealPoint& centre = centres[static_cast<std::size_t>(from)];
    int best = kNone;
    double bestDistance = kFarAway;
    for (int other = 0; other < static_cast<int>(centres.size()); ++other) {
        if (other == from) {
            continue;
        }
        const CRealPoint offset = centres[static_cast<std::size_t>(other)].subtract(centre);
        // An element on the same centre gives the zero vector here, hence a cosine of 0 and a
        // right angle, which fails the test below.
        const CRealPoint unit = offset.normalized();
        // Rounding can push the cosine of a unit vector a hair beyond 1.
        const double cosine = std::clamp(direction.x * unit.x + direction.y * unit.y, -1.0, 1.0);
        const double angle = std::acos(cosine);
        const double distance = offset.length();
        // Seen from (0, 0) to the right, (10, 4) is about 22 degrees off and qualifies; (3, 20) is
        // about 81 degrees off and does not. The strict distance test lets the first of equally
        // near elements win.
        if (angle < kQuarterPi && distance < bestDistance) {
            best = other;
            bestDistance = distance;
        }
    }
    return best;
}

CRelativeLocation::CRelativeLocation(const std::vector<CRealRect>& bounds) {
    std::vector<CRealPoint> centres;
    centres.reserve(bounds.size());
    for (const CRealRect& rect : bounds) {
        centres.push_back(rect.getCentre());
    }
    const int count = static_cast<int>(centres.size());
    m_neighbours.assign(centres.size() * kDirections, kNone);
    std::vector<bool> reached(centres.size(), false);
    for (int index = 0; index < count; ++index) {
        for (int direction = 0; direction < kDirections; ++direction) {
            const int found = findNeighbour(centres, index, kDirectionVectors[direction]);
            if (found != kNone) {
                m_neighbours[static_cast<std::size_t>(index * kDirections + direction)] = found;
                // Marks the element found, not the one searched from: the relation is not
                // symmetric, so an element can have neighbours and still be unreachable.
                reached[static_cast<std::size_t>(found)] = true;
            }
        }
    }
    // A lone element has nothing that could lead to it and is not reported.
    if (count >= 2) {
        for (int index = 0; index < count; ++index) {
            if (!reached[static_cast<std::size_t>(index)]) {
                m_unreachable.push_back(index);
            }
        }
    }
}

int CRelativeLocation::neighbour(int index, Direction direction) const {
    if (index < 0 || static_cast<std::size_t>(index) * kDirections >= m_neighbours.size()) {
        return kNone;
    }
    return m_neighbours[static_cast<std::size_t>(index * kDirections + direction)];
}

int CRelativeLocation::getUnreachable(int index) const {
    if (index < 0 || index >= getUnreachableCount()) {
        return kNone;
    }
    return m_unreachable[static_cast<std::size_t>(index)];
}

}  // namespace graphics
