#include "kelvad/backup/BackupFilesystemModifier.h"

#include <string>

#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/Objects.h"

namespace {

// The engine's text object of a path in the image, one reference for the caller.
vorx::Ref<vorx::IString> engineText(const std::u16string& text) {
    vorx::IString* made = makeEngineUrl(text);
    return vorx::Ref<vorx::IString>::adopt(made ? made : vorx::makeWideText(text.c_str(), -1));
}

}  // namespace

bool CBackupFilesystemModifier::ModifyFilesystem(vorx::IImageFilesystem* fileSystem,
                                                 vorx::IStreamRegistry* registry) {
    m_parts->UpdateParts();
    bool ok = true;
    for (int part = 0; ok && part < m_parts->GetPartCount(); ++part) {
        const std::u16string reference = m_parts->GetPartReference(part);
        // A part registered in this round is added in the next one, once the registry knows it.
        if (reference.empty() || !m_parts->IsPartComplete(part)) {
            continue;
        }
        const std::u16string folder = m_parts->GetPartFolder(part);
        const std::u16string name = m_parts->GetPartName(part);
        const std::u16string path = folder + name;
        if (fileSystem->Exists(engineText(path).get())) {
            // A file or folder of that name that this modifier did not add would stand where
            // the part belongs: the image is refused rather than left without the part.
            ok = m_added.contains(path);
            continue;
        }
        const auto folderText = engineText(folder);
        fileSystem->CreateFolder(folderText.get());
        ok = fileSystem->AddFile(folderText.get(), engineText(name).get(),
                                 engineText(reference).get());
        if (ok) {
            m_added.insert(path);
        }
    }
    for (int part = m_registered; ok && part < m_parts->GetPartCount(); ++part) {
        vorx::Ref<vorx::IWeakReadStream> stream = m_parts->GetPartStream(part);
        const auto entry = vorx::Ref<vorx::IString>::adopt(
            registry->RegisterStream(stream.get(), m_parts->GetPartWeight(part)));
        stream.reset();
        m_parts->SetPartReference(part, engineTextOf(entry.get()));
        ++m_registered;
    }
    return ok;
}
