#pragma once
// The converting directory populator of MP3/WMA discs: fills project directories from files on
// disk as the plain populator does, but every file it adds reads through a converting read
// stream, so the project holds the files converted to the settings' output format.

#include <cstdint>
#include <memory>

#include "kelvad/audio/AudioConverterReadStream.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"

// Files whose converting stream cannot be set up are left out (the stream reported them to the
// settings); CAudioConverterException (no settings, a cancelled conversion) passes to the
// caller. Existing children are indexed, and new ones placed, by the name of their source (the
// name the file had on disk, before the conversion renamed it), so re-adding a source finds
// the node converted earlier. Holds the services and the engine manager; the settings are the
// caller's and outlive it. Runs on the thread that calls it, one at a time (plain count).
class CPopulateDirectoryAudioConverter final : public CPopulateDirectory_Impl {
public:
    CPopulateDirectoryAudioConverter(std::shared_ptr<const SAudioConversionServices> services,
                                     vorx::IMultiFormatSettings& settings);

    vorx::IFile* CreateFileNode(vorx::IReadStreamLocator* locator, vorx::IDirectory* directory,
                                vorx::IPopulateDirectoryFeedback* feedback,
                                vorx::IString* name) override;
    vorx::IStringToInterfaceMap* MapChildren(vorx::IDirectory* directory) override;
    bool MergeNode(vorx::IDirectory* directory, vorx::INode** node,
                   vorx::IStringToInterfaceMap* index,
                   vorx::IPopulateDirectoryFeedback* feedback) override;

private:
    ~CPopulateDirectoryAudioConverter() override = default;

    const std::shared_ptr<const SAudioConversionServices> m_services;
    vorx::IMultiFormatSettings& m_settings;
};

// The name of a project node's source (the name its file had when it was added); none when the
// node does not tell one.
vorx::Ref<vorx::IString> sourceNameOf(vorx::INode* node);
