/*
 * Appends undo steps, or lets a merging step replace the last one.
 */
#include "graphics/Operation.h"

namespace graphics::components {

void COperationHistory::add(const vanto::P<COperation>& operation) {
    if (!operation) {
        return;
    }
    // back() needs an element, so the empty check must come first.
    if (!m_operations.empty() && operation->merge(m_operations.back().get())) {
        m_operations.back() = operation;
        return;
    }
    m_operations.push_back(operation);
}

}  // namespace graphics::components
