#pragma once
// The prompt for the part of a backup that the restore needs next: its window texts name the
// first, the last or the numbered part and the kind of drive it is wanted in, and a file is
// accepted only when the restore confirms that it is that part of the backup being restored.
// The restore status page and the selection tree list make one when the restore asks for a
// part (GetRequiredPart not -3), call Prompt(true), hand GetFoundPath to the restore and, when
// the restore refuses it, Prompt(false) again; a false Prompt ends the step. GUI thread.

#include <memory>
#include <string>

#include "kelvad/backup/restore/PromptForFileOrDisc.h"

class CPromptForPart : public CPromptForFileOrDisc {
public:
    // Reads the wanted part and its path from the source, which outlives the prompt.
    CPromptForPart(CKelvadApp& app, IRestorePartSource& source, wxWindow* parent = nullptr);

    std::u16string GetReasonText() const override;
    const SPartPromptTexts& GetTexts() const { return m_texts; }
    CPartSearch& GetPartSearch() { return *m_partSearch; }

private:
    CPromptForPart(CKelvadApp& app, std::unique_ptr<CPartSearch> search, wxWindow* parent);

    CPartSearch* m_partSearch = nullptr;
    SPartPromptTexts m_texts;
};
