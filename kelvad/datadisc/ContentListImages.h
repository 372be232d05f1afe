#pragma once
// The state images of the content list, from the skin: "changedn.png" (1, a changed node),
// "newnode.png" (2, a new node), "nosource.png" (3, a node whose source is gone) and
// "newnode.png" again (4, a folder that holds marked nodes), in the small-icon size. GUI
// thread.

class wxImageList;

// Empties the list and appends the four images; a missing skin image leaves a blank one in
// its place, so the indices stay.
void loadContentStateImages(wxImageList& images);
