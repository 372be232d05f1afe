#pragma once

#include <vector>

#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

namespace graphics {

// The neighbours of graphic elements for remote-control navigation, from their bounding
// rectangles alone: for each element the nearest other element whose centre lies less than 45
// degrees off each direction (left, right, up, down; y grows downwards), and the elements that
// are nobody's neighbour. Elements are told by their index in the list given; all is computed
// at construction. A plain value; raises nothing.
class CRelativeLocation {
public:
    // No neighbour in that direction.
    static constexpr int kNone = -1;

    explicit CRelativeLocation(const std::vector<CRealRect>& bounds);

    int getLeftNeighbour(int index) const { return neighbour(index, kLeft); }
    int getRightNeighbour(int index) const { return neighbour(index, kRight); }
    int getUpperNeighbour(int index) const { return neighbour(index, kUp); }
    int getLowerNeighbour(int index) const { return neighbour(index, kDown); }
    // The elements no other element leads to, in list order; empty for fewer than 2 elements.
    int getUnreachableCount() const { return static_cast<int>(m_unreachable.size()); }
    int getUnreachable(int index) const;

    // The index of the nearest element of centres (other than from) that lies less than 45
    // degrees off direction, seen from centres[from]; the first in list order among equally
    // near ones; kNone when there is none. An element on the same centre is never taken.
    static int findNeighbour(const std::vector<CRealPoint>& centres, int from,
                             const CRealPoint& direction);

private:
    enum Direction { kLeft, kRight, kUp, kDown, kDirections };

    int neighbour(int index, Direction direction) const;

    std::vector<int> m_neighbours;  // kDirections entries per element
    std::vector<int> m_unreachable;
};

}  // namespace graphics
