#include "zub_manager2/SovrelLibrary.h"

namespace zub_manager2 {

const SovrelLibrary& linkedSovrelLibrary() {
    static const SovrelLibrary library{
        sovrel_Init,
        sovrel_Destroy,
        sovrel_Shutdown,
        sovrel_SetBaseFolder,
        sovrel_SetRegistryKey,
        sovrel_SetUserRegistryKey,
        sovrel_SetProductFile,
        sovrel_SetProductID,
        sovrel_SetProductName,
        sovrel_SetProductVersion,
        sovrel_SetProductLang,
        sovrel_SetProductVersionState,
        sovrel_SetOption,
        sovrel_InitAnalyticsManager,
        sovrel_AnalyticsManagerAddInfo,
        sovrel_AnalyticsManagerStartFeature,
        sovrel_CanContactSupport,
        sovrel_ChannelsGetCount,
        sovrel_ChannelsGetEnabled,
        sovrel_GetMenuItemsCount,
        sovrel_GetMenuItemsID,
        sovrel_GetMenuItemsText,
        sovrel_GetMenuItemsImage,
        sovrel_GetMenuItemsImageByID,
        sovrel_GetMenuItemsImagePNGByID,
        sovrel_GetMenuItemsTextByMenuID,
        sovrel_ProcessMenuItem,
        sovrel_GetInAppMessageCount,
        sovrel_GetInAppMessageName,
        sovrel_GetInAppMessageText,
        sovrel_GetInAppMessageType,
        sovrel_ProcessInAppMessage,
        sovrel_UpdateMessages,
        sovrel_StartAllChecks,
        sovrel_ProblemReportAddFile,
        sovrel_ProblemReportClearFiles,
        sovrel_ProblemReportSend,
        sovrel_LanguageSupportIsEnabled,
        sovrel_GetProductDisplayVersion,
        sovrel_MakeLinkTargetURL,
        sovrel_FreeWideString,
        sovrel_FreeString,
    };
    return library;
}

}  // namespace zub_manager2
