#pragma once
// The read-only rich text of the about box: it shows an RTF document held as text. The text
// is turned into the bytes a rich edit control reads (rtfStreamBytes), read by our own RTF
// reader and written into the control run by run. With link detection on, web and file
// addresses in the text become links; a click on one sends wxEVT_TEXT_URL with the address.
// A child window owned by its wx parent; GUI thread.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <wx/richtext/richtextctrl.h>

#include "kelvad/textviews/RtfReader.h"

class CMyRichEditCtrl : public wxRichTextCtrl {
public:
    CMyRichEditCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    // Replaces the content by the document.
    void SetRTF(const std::u16string& text);
    // Addresses ("http://", "https://", "file:") become links.
    void SetAutoUrlDetect(bool detect) { m_detectLinks = detect; }

    // The document as the last SetRTF read it.
    const SRtfDocument& GetDocument() const { return m_document; }

private:
    void WriteRun(const SRtfRun& run);
    void WritePlain(const wxString& text);

    // The bytes the control read for the last document.
    std::string m_text;
    bool m_detectLinks = false;
    SRtfDocument m_document;
};

// Where the links of a text are: [start, end) ranges of the addresses, in order. An address
// runs from its prefix to the first blank, control character or one of "<>\"" and loses
// trailing ".,;:!?)".
std::vector<std::pair<std::size_t, std::size_t>> findLinks(const std::u16string& text);
