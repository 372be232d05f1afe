#pragma once
// The internet-services library's entry points as the binding calls them.

#include "zub_inet2/Sovrel.h"

namespace zub_manager2 {

// One pointer per entry point the binding uses; tests give tables of their own.
struct SovrelLibrary {
    decltype(&sovrel_Init) Init;
    decltype(&sovrel_Destroy) Destroy;
    decltype(&sovrel_Shutdown) Shutdown;
    decltype(&sovrel_SetBaseFolder) SetBaseFolder;
    decltype(&sovrel_SetRegistryKey) SetRegistryKey;
    decltype(&sovrel_SetUserRegistryKey) SetUserRegistryKey;
    decltype(&sovrel_SetProductFile) SetProductFile;
    decltype(&sovrel_SetProductID) SetProductID;
    decltype(&sovrel_SetProductName) SetProductName;
    decltype(&sovrel_SetProductVersion) SetProductVersion;
    decltype(&sovrel_SetProductLang) SetProductLang;
    decltype(&sovrel_SetProductVersionState) SetProductVersionState;
    decltype(&sovrel_SetOption) SetOption;
    decltype(&sovrel_InitAnalyticsManager) InitAnalyticsManager;
    decltype(&sovrel_AnalyticsManagerAddInfo) AnalyticsManagerAddInfo;
    decltype(&sovrel_AnalyticsManagerStartFeature) AnalyticsManagerStartFeature;
    decltype(&sovrel_CanContactSupport) CanContactSupport;
    decltype(&sovrel_ChannelsGetCount) ChannelsGetCount;
    decltype(&sovrel_ChannelsGetEnabled) ChannelsGetEnabled;
    decltype(&sovrel_GetMenuItemsCount) GetMenuItemsCount;
    decltype(&sovrel_GetMenuItemsID) GetMenuItemsID;
    decltype(&sovrel_GetMenuItemsText) GetMenuItemsText;
    decltype(&sovrel_GetMenuItemsImage) GetMenuItemsImage;
    decltype(&sovrel_GetMenuItemsImageByID) GetMenuItemsImageByID;
    decltype(&sovrel_GetMenuItemsImagePNGByID) GetMenuItemsImagePNGByID;
    decltype(&sovrel_GetMenuItemsTextByMenuID) GetMenuItemsTextByMenuID;
    decltype(&sovrel_ProcessMenuItem) ProcessMenuItem;
    decltype(&sovrel_GetInAppMessageCount) GetInAppMessageCount;
    decltype(&sovrel_GetInAppMessageName) GetInAppMessageName;
    decltype(&sovrel_GetInAppMessageText) GetInAppMessageText;
    decltype(&sovrel_GetInAppMessageType) GetInAppMessageType;
    decltype(&sovrel_ProcessInAppMessage) ProcessInAppMessage;
    decltype(&sovrel_UpdateMessages) UpdateMessages;
    decltype(&sovrel_StartAllChecks) StartAllChecks;
    decltype(&sovrel_ProblemReportAddFile) ProblemReportAddFile;
    decltype(&sovrel_ProblemReportClearFiles) ProblemReportClearFiles;
    decltype(&sovrel_ProblemReportSend) ProblemReportSend;
    decltype(&sovrel_LanguageSupportIsEnabled) LanguageSupportIsEnabled;
    decltype(&sovrel_GetProductDisplayVersion) GetProductDisplayVersion;
    decltype(&sovrel_MakeLinkTargetURL) MakeLinkTargetURL;
    decltype(&sovrel_FreeWideString) FreeWideString;
    decltype(&sovrel_FreeString) FreeString;
};

// The table of the library linked into the program.
const SovrelLibrary& linkedSovrelLibrary();

}  // namespace zub_manager2
