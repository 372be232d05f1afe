#pragma once
// The pictures of the check states that the restore selection's tree and list show: the
// backup selection's skin images of "not included", "included" and "partly included".

#include <memory>

class wxImageList;

// A new list of 16 x 16 pictures scaled to the screen: not ticked twice (the first picture is
// never shown), ticked, partly ticked, so that picture (check state + 1) is the state's. A
// picture the skin lacks is left empty. GUI thread.
std::unique_ptr<wxImageList> MakeRestoreCheckImages();
