#pragma once

#include <string>

#include "kelvad/skin/SkinHost.h"
#include "vanto/core/String.h"

class TiXmlDocument;

// The skin description of a package (UTF-8 text) checked for import: 0 or 1 (a skin of the
// maker) when it may be imported, with its GUID; -1 parse error (run-report error), -2 no root,
// -3 no thumbnail name, -4 no GUID, -5 no vendor, -6 a skin of the maker without feature 57 or
// 60, -7 another vendor's skin without feature 58 or 60, -100 failure.
int checkSkinXmlText(const std::string& text, vanto::String& guid, ISkinHost& host);

// Brings the document up to the reference's format version (both read with readSkinVersion,
// default 16): from 16 it gains the reference's "common_imagebutton_icons"; from 17 the title
// bar's "stepdefinitions", "highlightedpaintedbuttons" (a copy of the reference's
// "paintedbuttons"), "burgermenu" and "optionButtonMenu"; it is then version 18. False when a
// document is unusable, the reference lacks a part to copy, or the version is neither 16 nor
// 17 below the reference's.
bool upgradeSkinXml(const TiXmlDocument* reference, TiXmlDocument* document);

// Parses the description text, upgrades it against the reference file and writes it (tab
// indented, UTF-8) to the output path: 0; -1 parse error, -2 no root, -60 unusable reference,
// -70 no upgrade, -80 failure.
int upgradeSkinXmlText(const std::string& text, const std::string& referencePath,
                       const std::string& outputPath);

// Prints the document as the skins write their descriptions (tab indented, UTF-8) to the path;
// false when writing failed.
bool writeSkinXmlDocument(const TiXmlDocument& document, const std::string& path);
