/*
 * Lets the window system offer file dialogs, folder dialogs and message boxes.
 * registerPeerFactoriesII makes one factory of each kind and hands it over under its type name;
 * from then on a create call on a factory passes its arguments straight to a new dialog or box
 * object. The factories have no fields, so one instance can serve any number of calls, and the add
 * template builds them without arguments.
 */
#include "vanto/gui/win32/PeerFactoriesII.h"

#include "vanto/gui/FileDialogInterfaces.h"
#include "vanto/gui/MessageBoxInterfaces.h"
#include "vanto/gui/win32/FileDialog.h"
#include "vanto/gui/win32/FolderDialog.h"
#include "vanto/gui/win32/MessageBox.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

class CFileDialogFactory : public CObject, public virtual IFileDialogFactory {
public:
    P<IFileDialog> createFileDialog(std::int32_t mode, std::int32_t options, IURI* file,
                                    const String& defaultExtension, IURI* folder) override {
        return newObject<CFileDialog>(mode, options, file, defaultExtension, folder);
    }
};

class CFolderDialogFactory : public CObject, public virtual IFolderDialogFactory {
public:
    P<IFolderDialog> createFolderDialog(const String& title) override {
        return newObject<CFolderDialog>(title);
    }
};

class CMessageBoxFactory : public CObject, public virtual IMessageBoxFactory {
public:
    P<IMessageBox> createMessageBox(const String& title, const String& text, std::int32_t icon,
                                    std::int32_t buttons) override {
        return newObject<CMessageBox>(title, text, icon, buttons);
    }
    // Makes the box through createMessageBox, so both ways of getting a box build it alike, and
    // returns the result of show unchanged.
    std::int32_t showMessageBox(IWindow* owner, const String& title, const String& text,
                                std::int32_t icon, std::int32_t buttons) override {
        const P<IMessageBox> box = createMessageBox(title, text, icon, buttons);
        // The owner is optional. It is set before show, because the box has to know it by the time
        // it appears.
        if (owner != nullptr) {
            box->setFrailOwner(owner);
        }
        return box->show();
    }
};

template <class Factory>
void add(IWin32WindowSystem& windowSystem, const char16_t* type) {
    // The pointer from newObject lives until the end of this statement, so the factory exists
    // throughout the call; after that it lasts only as long as the window system holds it.
    windowSystem.addCoreWindowFactory(String(type), newObject<Factory>().get());
}

}  // namespace

void registerPeerFactoriesII(IWin32WindowSystem& windowSystem) {
    add<CFileDialogFactory>(windowSystem, u"vanto.gui.FileDialogFactory");
    add<CFolderDialogFactory>(windowSystem, u"vanto.gui.FolderDialogFactory");
    add<CMessageBoxFactory>(windowSystem, u"vanto.gui.MessageBoxFactory");
}

}  // namespace vanto::gui::win32
