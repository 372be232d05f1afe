#pragma once

#include <vector>

#include "graphics/Matrix4x4.h"

namespace graphics {

// Composes transformations in drawing order: each push puts the matrix in front of the current
// one (current = M·current), so they are pushed from the outermost to the innermost. Pushing
// T(c), R(a), T(-c) gives a rotation about c. The replaced matrices are kept in push order and
// never read back; reset discards them. Lives on the stack of the routine that paints or
// hit-tests; a plain value.
class CTransformStack {
public:
    CTransformStack() : m_current(makeIdentityMatrix()) {}

    void pushTransform(const CMatrix4x4& matrix);
    void reset();
    const CMatrix4x4& getCurrent() const { return m_current; }
    std::size_t getSavedCount() const { return m_saved.size(); }

private:
    CMatrix4x4 m_current;
    std::vector<CMatrix4x4> m_saved;
};

}  // namespace graphics
