#pragma once
// The file system a file-system modifier sees while a data project builds its image: the
// project's tree, with files added over the streams of the project's stream registry. And the
// run of a modifier before the build: it is called, the streams it registered are spooled, and
// it is called again until a call registers nothing new.

#include <string>

#include "vorx/FilesystemModifier.h"
#include "vorx/Project.h"
#include "vorx/engine/StreamRegistry.h"

namespace vorx::engine {

class CImageFilesystem final
    : public CThreadSafeInterface_Impl<IImageFilesystem, kIdImageFilesystem> {
public:
    // One reference for the caller; root and registry are kept with a reference.
    static CImageFilesystem* create(IDataDirectory* root, CStreamRegistry* registry);

    bool Exists(IString* path) override;
    bool CreateFolder(IString* path) override;
    bool AddFile(IString* folder, IString* name, IString* reference) override;

private:
    CImageFilesystem(IDataDirectory* root, CStreamRegistry* registry)
        : root_(Ref<IDataDirectory>::share(root)),
          registry_(Ref<CStreamRegistry>::share(registry)) {}
    ~CImageFilesystem() override = default;
    // The node at path, none when there is none; with create, missing folders are made.
    Ref<IDataNode> nodeAt(const std::u16string& path, bool create);

    const Ref<IDataDirectory> root_;
    const Ref<CStreamRegistry> registry_;
};

// Runs modifier over root with registry, spooling into folder. False when the modifier
// refuses, a stream fails or a spool cannot be written (each reported to manager's sink).
bool runFilesystemModifier(IManager* manager, IDiscImageFilesystemModifier* modifier,
                           IDataDirectory* root, CStreamRegistry* registry,
                           const std::string& folder);

}  // namespace vorx::engine
