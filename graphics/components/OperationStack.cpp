#include "graphics/components/OperationStack.h"

namespace graphics::components {

void COperationStack::addOperation(const vanto::P<COperation>& operation) {
    if (operation) {
        m_operations.push_back(operation);
    }
}

bool COperationStack::execute() {
    for (std::size_t i = 0; i < m_operations.size(); ++i) {
        if (!m_operations[i]->execute()) {
            while (i > 0) {
                m_operations[--i]->undo();
            }
            return false;
        }
    }
    return true;
}

void COperationStack::undo() {
    for (auto it = m_operations.rbegin(); it != m_operations.rend(); ++it) {
        (*it)->undo();
    }
}

}  // namespace graphics::components
