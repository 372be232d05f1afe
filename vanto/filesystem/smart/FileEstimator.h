#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/filesystem/smart/Estimator.h"

namespace vanto::filesystem::smart {

// Judges a file by its extension: 1 when the extension (with its dot, case ignored) is in the
// estimator's list, else 0; a folder or a name without a "." gives 0. The listener is told of
// the file first and may abort (-1). The lists are fixed by the subclasses' constructors;
// estimate only reads them, so one estimator may serve several threads.
class CFileEstimator : public CObject, public IEstimator {
public:
    double estimate(const IURI& uri, IEstimationProcessListener* listener) override;

    // The extensions, each with its leading dot, in the order they were added.
    const std::vector<String>& getExtensions() const { return m_extensions; }

protected:
    CFileEstimator() = default;
    void addExtension(const String& extension) { m_extensions.push_back(extension); }
    // Every extension the built-in MIME table lists under a type that begins with the prefix
    // (compared with case), types in byte order, each type's extensions in table order.
    void addExtensionsOfMimeTypes(const char* prefix);

private:
    std::vector<String> m_extensions;
};

// ".mp3", ".wav", ".ape", ".flac", ".ogg", ".m4a".
class CMusicFileEstimator : public CFileEstimator {
public:
    CMusicFileEstimator();
};

// The extensions of the "image" MIME types.
class CPictureFileEstimator : public CFileEstimator {
public:
    CPictureFileEstimator();
};

// The extensions of the "video" MIME types.
class CVideoFileEstimator : public CFileEstimator {
public:
    CVideoFileEstimator();
};

// Office documents, text, PDF and PostScript.
class CDocumentFileEstimator : public CFileEstimator {
public:
    CDocumentFileEstimator();
};

}  // namespace vanto::filesystem::smart
