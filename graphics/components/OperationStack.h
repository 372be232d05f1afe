#pragma once

#include <vector>

#include "graphics/Operation.h"

namespace graphics::components {

// An undoable step made of other steps, executed and undone as one: execution runs them in
// order and, when one fails, undoes the ones before it from the last to the first; undo runs
// backwards. Holds its steps; GUI thread.
class COperationStack : public COperation {
public:
    explicit COperationStack(const wxString& name) : COperation(name) {}

    void addOperation(const vanto::P<COperation>& operation);
    std::size_t getCount() const { return m_operations.size(); }

    // False, with nothing left applied, when a step fails. An empty stack succeeds.
    bool execute() override;
    void undo() override;
    bool isComposite() const override { return true; }

private:
    std::vector<vanto::P<COperation>> m_operations;
};

}  // namespace graphics::components
