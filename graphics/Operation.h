#pragma once

#include <wx/string.h>

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics::components {

// One undoable step of the graphic editors: a name for the undo menu, execute and undo. A new
// step may swallow the step before it (merge), so that a drag of many small moves undoes as
// one. Reference-counted; GUI thread.
class COperation : public vanto::CObject {
public:
    explicit COperation(const wxString& name) : m_name(name) {}

    const wxString& getName() const { return m_name; }

    // Applies the step; false when it could not, and then nothing of it stays applied.
    virtual bool execute() = 0;
    virtual void undo() = 0;
    // Whether the step is made of other steps.
    virtual bool isComposite() const { return false; }
    // Takes the previous step into this one when they belong together; true when it did
    // (the history then replaces the previous step by this one).
    virtual bool merge(COperation* previous) {
        (void)previous;
        return false;
    }

private:
    wxString m_name;
};

// The executed steps of an editor, oldest first. add asks the new step to merge the last one.
// GUI thread.
class COperationHistory : public vanto::CObject {
public:
    // Keeps an executed step; when it merges the last step it takes that one's place.
    void add(const vanto::P<COperation>& operation);

    std::size_t getCount() const { return m_operations.size(); }
    // The step at index (0 ... getCount() - 1), oldest first.
    const vanto::P<COperation>& getOperation(std::size_t index) const {
        return m_operations.at(index);
    }

private:
    std::vector<vanto::P<COperation>> m_operations;
};

}  // namespace graphics::components
