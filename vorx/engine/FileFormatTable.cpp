/*
 * Wraps each row of a format table in a counted object and returns them as an enumeration; texts
 * are made anew at each call.
 */
#include "vorx/engine/FileFormatTable.h"

#include "vorx/Objects.h"
#include "vorx/Project.h"

namespace vorx::engine {
namespace {

class CFileFormatRow final : public CThreadSafeInterface_Impl<IFileFormat, kIdFileFormat> {
public:
    explicit CFileFormatRow(const FileFormatRow& row) : m_row(row) {}
    IString* GetName() override { return makeNarrowText(m_row.name, -1); }
    // Skips the leading dot, so ".wav" gives "wav", while EnumExtensions keeps it. A row needs at
    // least one extension, since the first is read unchecked.
    IString* GetExtension() override { return makeNarrowText(m_row.extensions[0] + 1, -1); }
    IString* GetIdentifier() override { return makeNarrowText(m_row.identifier, -1); }
    IEnum* EnumExtensions() override {
        std::vector<Ref<IInterface>> items;
        for (const char* extension : m_row.extensions) {
            items.push_back(Ref<IInterface>::adopt(makeNarrowText(extension, -1)));
        }
        return makeInterfaceEnum(std::move(items));
    }

private:
    ~CFileFormatRow() override = default;
    // Refers to the table's row without copying it, so a temporary table would leave this
    // dangling.
    const FileFormatRow& m_row;
};

}  // namespace

IEnum* enumFileFormatRows(const std::vector<FileFormatRow>& rows) {
    std::vector<Ref<IInterface>> items;
    for (const FileFormatRow& row : rows) {
        items.push_back(Ref<IInterface>::adopt(new CFileFormatRow(row)));
    }
    return makeInterfaceEnum(std::move(items));
}

}  // namespace vorx::engine
