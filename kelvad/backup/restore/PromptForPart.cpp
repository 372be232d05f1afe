/*
 * Fits the general file prompt to one part of a backup by giving it a CPartSearch and texts built
 * from the wanted part.
 */
#include "kelvad/backup/restore/PromptForPart.h"

CPromptForPart::CPromptForPart(CKelvadApp& app, IRestorePartSource& source, wxWindow* parent)
    : CPromptForPart(app, std::make_unique<CPartSearch>(source), parent) {}

CPromptForPart::CPromptForPart(CKelvadApp& app, std::unique_ptr<CPartSearch> search,
                               wxWindow* parent)
    : CPromptForFileOrDisc(app, std::move(search), parent),
      m_partSearch(static_cast<CPartSearch*>(&GetSearch())) {
    const SFolderPlace& place = m_partSearch->GetPlace();
    // Built once, so the window texts keep naming the part wanted at construction.
    m_texts = buildPartPromptTexts(m_partSearch->GetRequiredPart(), m_partSearch->GetFileName(),
                                   place.kind, place.driveName, Expander());
    SetWindowTitle(m_texts.windowTitle);
    SetHeading(m_texts.heading);
    SetMessage(m_texts.message);
    SetBrowseTitle(m_texts.browseTitle);
}

std::u16string CPromptForPart::GetReasonText() const {
    return promptReasonText(GetReason(), m_partSearch->GetSearchedPath(),
                            m_partSearch->GetRequiredPart(), true, Expander());
}
