#pragma once

class CSkinInfo;
class TiXmlElement;

// Reads the four menu look elements ("mainmenu", "burgermenu", "lastpagemenu",
// "imageprojectmenu") of a skin description into the skin's menu looks; a missing element
// leaves its look at the defaults.
void readMenuStyles(const TiXmlElement& root, CSkinInfo& skin);
