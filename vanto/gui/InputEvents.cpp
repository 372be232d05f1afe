/*
 * Builds file-drop events: the constructor creates the event's own list, and addFile then extends
 * it file by file.
 */
#include "vanto/gui/InputEvents.h"

#include "vanto/core/IURI.h"

namespace vanto::gui {

CFileDropEvent::CFileDropEvent(IBase* source, CPoint point,
                               [[maybe_unused]] std::int32_t expectedFileCount)
    : CEventBase(source), m_point(point), m_files(CArray::create(10)) {}

void CFileDropEvent::addFile(IURI* file) {
    m_files->add(file);
}

}  // namespace vanto::gui
