#pragma once
// The preview player as the audio pages use it: a panel that plays a sound source inside a
// dialog, and a source played in a player window of its own.
//
// The player itself belongs to the video-disc module; until it is there, the player of this
// build (createAudioPreviewPlayer) offers the play command and tells the user that the task
// is not available yet.

#include <memory>

#include <wx/string.h>

#include "kelvad/audio/AudioExtractor.h"

class CKelvadApp;
class wxWindow;

namespace moviedisc::wx::preview {

// What a preview panel asks of its owner.
class IWXMoviePlayerListener {
public:
    virtual ~IWXMoviePlayerListener() = default;
    // The user asked to play while the panel has no sound loaded: true when the owner loaded
    // (and started) some.
    virtual bool onPlayRequested() = 0;
};

}  // namespace moviedisc::wx::preview

// A preview player panel, a child window of the dialog it was made in (which owns it). GUI
// thread only.
class IAudioPreviewPanel {
public:
    virtual ~IAudioPreviewPanel() = default;

    virtual wxWindow* getWindow() = 0;
    // Not owned; it must outlive the panel's use.
    virtual void setListener(moviedisc::wx::preview::IWXMoviePlayerListener* listener) = 0;
    virtual void setAspectRatio(double ratio) = 0;
    virtual void setAudioSampleRate(std::int32_t rate) = 0;
    virtual void setCaption(const wxString& caption) = 0;
    // Loads the source (the panel keeps a reference) and plays it.
    virtual void setAudioSource(vanto::P<moviedisc::IAudioExtractor> source) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
};

// The preview player of the program. GUI thread only.
class IAudioPreviewPlayer {
public:
    virtual ~IAudioPreviewPlayer() = default;

    // A new panel as a child of parent.
    virtual IAudioPreviewPanel& createPanel(wxWindow* parent) = 0;
    // Plays the source in a player window modal over parent until the user closes it.
    virtual void playModal(wxWindow* parent, vanto::P<moviedisc::IAudioExtractor> source,
                           const wxString& caption) = 0;
};

// The player of this build: its panel shows the caption and a play button; whenever a sound
// is to be played, it tells the user "This task is not available yet." through the
// application's message box.
std::unique_ptr<IAudioPreviewPlayer> createAudioPreviewPlayer(CKelvadApp& app);
