#include "kelvad/backup/mobile/MobileBackupOperation.h"

#include "vanto/win32/DebugOutput.h"

CMobileBackupOperation::CMobileBackupOperation(std::int32_t kind, const vanto::IURI& source,
                                               vanto::String path, std::uint64_t size)
    : m_kind(kind), m_source(source.clone()), m_path(std::move(path)), m_size(size) {
    vanto::win32::outputDebugString(vanto::String(" -> CMobileBackupOperation: ") +
                                    vanto::String::fromInt(kind) + vanto::String(" - ") +
                                    m_source->toString() + vanto::String(" - ") + m_path +
                                    vanto::String("\n"));
}
