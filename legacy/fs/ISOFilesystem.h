#pragma once
// The ISO file system object: the entry to the engine's ISO 9660, Joliet and CD-XA volumes. The
// naming rules of its directory trees are classes nested in it (ISONameConverters.h).

class CISOFilesystem {
public:
    class CISOLevel1NameConverter;
    class CISOLevel2NameConverter;
    class CISORomeoNameConverter;
    class CISOJolietNameConverter;
    class CUDFNameConverter;
    class CISONullNameConverter;

    class CISOLevel1NameConverterFactory;
    class CISOLevel2NameConverterFactory;
    class CISORomeoNameConverterFactory;
    class CISOJolietNameConverterFactory;
    class CISOJolietRestrictedNameConverterFactory;
    class CUDFRestrictedNameConverterFactory;
    class CISONullNameConverterFactory;
};
