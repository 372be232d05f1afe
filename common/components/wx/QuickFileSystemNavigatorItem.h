#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace common::components::wx {

// One component of a breadcrumb path: the folder's shown name, the file system that holds it,
// the icon factory that makes its icons and its URI (null, or the empty URI for the root entry
// of a file system).
class IQuickFileSystemNavigatorItem : public virtual vanto::IBase {
public:
    virtual vanto::String getName() = 0;
    virtual vanto::P<vanto::IFileSystem> getFileSystem() = 0;
    virtual vanto::P<vanto::IIconFactory> getIconFactory() = 0;
    virtual vanto::P<vanto::IURI> getUri() = 0;
};

// The plain path component the folder tree hands to the breadcrumb: holds the file system and
// the icon factory by reference and a copy of the URI of its own. Reference counted; GUI
// thread.
class CQuickFileSystemNavigatorItem : public vanto::CObject, public IQuickFileSystemNavigatorItem {
public:
    CQuickFileSystemNavigatorItem(const vanto::String& name,
                                  const vanto::P<vanto::IFileSystem>& fileSystem,
                                  const vanto::P<vanto::IIconFactory>& iconFactory,
                                  const vanto::IURI* uri);

    vanto::String getName() override { return m_name; }
    vanto::P<vanto::IFileSystem> getFileSystem() override { return m_fileSystem; }
    vanto::P<vanto::IIconFactory> getIconFactory() override { return m_iconFactory; }
    vanto::P<vanto::IURI> getUri() override { return m_uri; }

private:
    vanto::String m_name;
    vanto::P<vanto::IFileSystem> m_fileSystem;
    vanto::P<vanto::IIconFactory> m_iconFactory;
    vanto::P<vanto::IURI> m_uri;
};

// Hears what the user asks of the breadcrumb. Not owned by the breadcrumb: a listener removes
// itself before it is destroyed. GUI thread.
class IQuickFileSystemNavigatorPanelListener {
public:
    virtual ~IQuickFileSystemNavigatorPanelListener() = default;
    // The user chose a folder; file system and icon factory are null for a typed location.
    virtual void onNavigate(const vanto::P<vanto::IFileSystem>& fileSystem,
                            const vanto::P<vanto::IIconFactory>& iconFactory,
                            const vanto::P<vanto::IURI>& uri) = 0;
    // The user clicked the empty part of the strip.
    virtual void onEditRequested() = 0;
};

}  // namespace common::components::wx
