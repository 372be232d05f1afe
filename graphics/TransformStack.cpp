/*
 * Accumulates a matrix product, saving each value before it is replaced; reset returns to the
 * identity.
 */
#include "graphics/TransformStack.h"

namespace graphics {

void CTransformStack::pushTransform(const CMatrix4x4& matrix) {
    m_saved.push_back(m_current);
    multiplyMatrices(m_current, matrix, m_current);
}

void CTransformStack::reset() {
    m_saved.clear();
    m_current = makeIdentityMatrix();
}

}  // namespace graphics
