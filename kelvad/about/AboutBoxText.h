#pragma once
// The about box's text: the product's about XML (buildAboutXml) and its conversion into the
// RTF the about box shows (CAboutBoxText::MakeRtf, then MakeSevenBit). The conversion reads
// the XML with the small XML reader; "b", "p", "tab" (with "pos", 1 to 99 per cent of the
// line) and "br" have a meaning, every other element only passes its text on. Texts are
// decoded, RTF's "\", "{" and "}" escaped and their white space collapsed. Needs no display;
// any thread.

#include <cstdint>
#include <string>

#include "kelvad/support/MiniXml.h"

class CAboutBoxText {
public:
    // The reader's handler that collects the RTF of the about XML. Made with new, ended by
    // release (the reader holds a reference while it reads).
    class AboutXML : public minixml::CTag {
    public:
        const std::u16string& GetRtf() const { return m_rtf; }

        void onStartTag(minixml::CParser& parser) override;
        void onAttribute(minixml::CParser& parser, const std::u16string& name,
                         const std::u16string& value) override;
        void onStartTagDone(minixml::CParser& parser) override;
        void onText(minixml::CParser& parser, const std::u16string& text) override;
        void onEmptyTag(minixml::CParser& parser) override;
        void onEndTag(minixml::CParser& parser) override;

    private:
        std::u16string m_rtf;
        std::int32_t m_tabPosition = -1;
    };

    // The RTF document of the about XML: the about box's template with the handler's RTF in
    // place of %ABOUTTEXT%, followed by a line break.
    static std::u16string MakeRtf(const std::u16string& aboutXml);
    // Every UTF-16 unit from 128 up written as "\u" + its unsigned decimal value + " ".
    static std::u16string MakeSevenBit(const std::u16string& rtf);
};

// The main program's about XML before the application fills it in: the product line (name,
// display version, long version), %COPYRIGHTYEARCOMPANY% and the maker's web address, then the
// credit of the disc-recording components to the maker.
std::u16string buildAboutXml(const std::u16string& makerWebAddress);
