#pragma once
// Our reader of the RTF documents the program writes (the about text and the texts fed to the
// rich text control): groups, paragraphs (\par, \pard), line breaks (\line), tabs (\tab) and
// tab stops (\tx), \plain, bold, italic and underline with their "0" forms, font sizes in
// half-points (\fs), colours (\cf over \colortbl), the font table (\fonttbl, \f), Unicode
// characters (\uN with \ucN skip characters; surrogate pairs joined) and \'hh bytes, which like
// any other byte of the text are Windows-1252 characters. Escaped "\\", "\{", "\}" are text.
// Other control words are skipped, and so are the groups of other destinations ("\*" groups,
// \info, \stylesheet, \pict and kin). The reader never fails: a document that ends early keeps
// what was read. Plain values, any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SRtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Half-points; the default of RTF is 24 (12 points).
    std::int32_t halfPoints = 24;
    // 0x00RRGGBB; automatic (the control's text colour) when not set.
    std::uint32_t colour = 0;
    bool hasColour = false;
    std::u16string fontName;
    bool operator==(const SRtfCharFormat&) const = default;
};

struct SRtfRun {
    std::u16string text;  // "\t" for a tab, "\n" for a line break inside the paragraph
    SRtfCharFormat format;
};

struct SRtfParagraph {
    std::vector<SRtfRun> runs;
    // Tab stops in twips, in the order given.
    std::vector<std::int32_t> tabStops;
    // Ended by \par; only the last paragraph of a document can be open.
    bool ended = true;
};

struct SRtfDocument {
    std::vector<SRtfParagraph> paragraphs;
    // The text as shown: paragraphs end with "\n" (the last one only when it was ended by
    // \par), runs joined.
    std::u16string PlainText() const;
};

// Reads the document; bytes outside ASCII are Windows-1252.
SRtfDocument readRtf(std::string_view rtf);
