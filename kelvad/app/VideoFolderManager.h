#pragma once
// What the folder page of the VIDEO_TS and BDMV projects asks of the project manager of its
// mode: the source folder, the disc title and the preparation steps, and for the BDMV manager
// the check of a Blu-ray Video folder. The application keeps the managers as project managers
// (CKelvadApp::GetVideoTSManager, GetBdmvManager); the page and the callbacks reach these
// operations by a dynamic_cast. GUI thread only.

#include <string>

class IVideoFolderManager {
public:
    virtual ~IVideoFolderManager() = default;

    // The folder whose files become the disc ("/"-separated path or engine URL text).
    virtual void SetFolder(const std::u16string& folder) = 0;
    virtual std::u16string GetFolder() const = 0;
    // The disc title, the volume label of the disc.
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual std::u16string GetTitle() const = 0;
    // 0 resets the project, 1 makes a fresh empty engine project, 2 builds the disc content
    // (the manager then answers 2, or 6 when the folder could not be built); any other step is
    // stored as it is.
    virtual void PrepareStep(int step) = 0;
    virtual int GetStep() const = 0;
    // Why the last build failed, in the user's words (the file that could not be added, ...);
    // empty when it did not fail or has nothing to add to the flow's own message.
    virtual std::u16string GetBuildError() const { return {}; }
};

// The manager of the BDMV project (project type 27).
class IBdmvManager : public IVideoFolderManager {
public:
    // Checks the folder as a Blu-ray Video folder; the manager shows its own questions and
    // messages. The two flags are set to false by the caller and not read afterwards. True lets
    // the page go on.
    virtual bool CheckFolder(bool* first, bool* second) = 0;
};
