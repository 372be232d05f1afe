#pragma once
// The source of the state icons that the shell views show beside their items.

#include <memory>
#include <string>

class wxImageList;

// Computes a state for an item from its file-system path and owns the state icons the views
// show for the states. The views ask GetState for every item they show and again on
// RefreshStates; they keep no state of their own. The list shows state image state + 1 and the
// tree state image state for a state above 0; state 0 shows none (index 0 of the image list is
// never shown). The owner (a page) keeps the provider alive for as long as the views that
// use it; the views do not own it. GUI thread.
class CShellItemStateProvider {
public:
    // The image list: 16 x 16 scaled to the screen (value x DPI / 96), empty; subclasses add
    // their images.
    CShellItemStateProvider();
    virtual ~CShellItemStateProvider();
    CShellItemStateProvider(const CShellItemStateProvider&) = delete;
    CShellItemStateProvider& operator=(const CShellItemStateProvider&) = delete;

    // The state of the item at the path (no trailing separator); the base answers 0. A
    // subclass may raise vanto::CError: the tree then shows state image 1.
    virtual int GetState(const std::u16string& path);

    wxImageList* GetImageList() const { return m_images.get(); }

private:
    std::unique_ptr<wxImageList> m_images;
};
