#pragma once
// The application's services that the image options and dump pages call, in one place: the
// formats of the dump and of the write-to-image flows, the image target, the preparation and
// the dump itself, the output path and the problem guide.

#include <string>

#include "kelvad/app/KelvadApp.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace imagejob {

// The formats that can hold the engine writer's source (the disc to dump).
inline vorx::Ref<vorx::IEnum> enumDumpImageFormats(CKelvadApp& app) {
    return app.CreateEngineCollection();
}

// The formats of the current project type.
inline vorx::Ref<vorx::IEnum> enumProjectImageFormats(CKelvadApp& app) {
    return vorx::Ref<vorx::IEnum>::adopt(app.GetDiscImageFormats());
}

// Records the image path and the identifier of the format (none: chosen by the extension).
inline void setDumpImageTarget(CKelvadApp& app, const std::u16string& path,
                               vorx::IFileFormat* format) {
    std::u16string identifier;
    if (format != nullptr) {
        const auto text = vorx::Ref<vorx::IString>::adopt(format->GetIdentifier());
        if (text && text->GetWideText() != nullptr) {
            identifier = text->GetWideText();
        }
    }
    app.SetImageTarget(vanto::String::copyOf(path.c_str()),
                       vanto::String::copyOf(identifier.c_str()));
}

inline std::u16string getOutputPath(CKelvadApp& app) {
    return app.GetImageTargetText().toStdU16String();
}

// The engine writer made ready to create the image (kept once it succeeded).
inline bool prepareImageCreation(CKelvadApp& app) {
    return app.CreateVideoDiscImage();
}

// The engine writer's source written to the recorded image path in the recorded format.
inline bool dumpDiscImage(CKelvadApp& app) {
    return app.WriteImageData();
}

// The problem guide's window, when the user wants it after a failure.
inline void showProblemGuide(CKelvadApp& app) {
    if (app.GetShowProblemGuide()) {
        app.ShowProblemGuideWindow();
    }
}

}  // namespace imagejob
