#pragma once
// The internet-services library's entry points. This build's library binds no service: nothing
// leaves the machine, usage counting does nothing, there are no menu items, messages or
// channels, problem-report files are listed but never sent, and a link is built only from the
// link base the user set ("LinkBase" text below the user registry key given to
// sovrel_SetUserRegistryKey); without one there is no link.
//
// Texts are UTF-16 with a terminating zero. Wide texts the library hands out are given back with
// sovrel_FreeWideString, narrow (UTF-8) ones with sovrel_FreeString. The state is process-wide
// and locked: any thread may call.

#include <cstdint>

extern "C" {

// Result codes.
enum : int32_t {
    kSovrelOk = 0,
    kSovrelFailed = 1,
    kSovrelContactSupport = 8,
    kSovrelNotAvailable = 7,
};

// Registry roots as their predefined key values.
inline constexpr uint32_t kSovrelCurrentUser = 0x80000001u;
inline constexpr uint32_t kSovrelLocalMachine = 0x80000002u;

using SovrelWindow = void*;
using SovrelEventCallback = void (*)(void* event, void* context);

int32_t sovrel_Init(int32_t version);
void sovrel_Destroy();
int32_t sovrel_Shutdown(int32_t argument);

void sovrel_SetBaseFolder(const char16_t* folder);
void sovrel_SetRegistryKey(uint32_t root, const char16_t* key);
void sovrel_SetUserRegistryKey(uint32_t root, const char16_t* key);
void sovrel_SetProductFile(const char16_t* path);
void sovrel_SetProductID(const char16_t* id);
void sovrel_SetProductName(const char16_t* name);
void sovrel_SetProductVersion(const char16_t* version);
void sovrel_SetProductLang(const char16_t* language);
void sovrel_SetProductVersionState(int32_t state);
void sovrel_SetOption(int32_t option, int32_t on);

void sovrel_InitAnalyticsManager();
void sovrel_AnalyticsManagerAddInfo(const char16_t* key, const char16_t* value);
void sovrel_AnalyticsManagerStartFeature(const char16_t* name);

int32_t sovrel_CanContactSupport(SovrelWindow parent);
int32_t sovrel_ChannelsGetCount();
int32_t sovrel_ChannelsGetEnabled(const char16_t* name);

int32_t sovrel_GetMenuItemsCount(int32_t kind);
int32_t sovrel_GetMenuItemsID(int32_t kind, int32_t index);
char16_t* sovrel_GetMenuItemsText(int32_t kind, int32_t index);
// Menu-item images are picture files: their path, or null.
char16_t* sovrel_GetMenuItemsImage(int32_t kind, int32_t index);
char16_t* sovrel_GetMenuItemsImageByID(int32_t id);
char16_t* sovrel_GetMenuItemsImagePNGByID(int32_t id);
char16_t* sovrel_GetMenuItemsTextByMenuID(int32_t id);
int32_t sovrel_ProcessMenuItem(SovrelWindow parent, int32_t id);

int32_t sovrel_GetInAppMessageCount();
char16_t* sovrel_GetInAppMessageName(int32_t index);
char16_t* sovrel_GetInAppMessageText(int32_t index);
int32_t sovrel_GetInAppMessageType(int32_t index);
int32_t sovrel_ProcessInAppMessage(SovrelWindow parent, int32_t index);
int32_t sovrel_UpdateMessages(SovrelWindow parent);
int32_t sovrel_StartAllChecks(SovrelWindow parent);

void sovrel_ProblemReportAddFile(const char16_t* path);
void sovrel_ProblemReportClearFiles();
int32_t sovrel_ProblemReportSend(SovrelWindow parent);
// The listed report files.
int32_t sovrel_ProblemReportGetFileCount();
char16_t* sovrel_ProblemReportGetFile(int32_t index);

int32_t sovrel_LanguageSupportIsEnabled();
char16_t* sovrel_GetProductDisplayVersion(const char16_t* version);
// The link of a target: link base "?target=...&product=...&version=...&lang=..." with "&param="
// and "&extra=" when given, each value percent-escaped (UTF-8); null without a link base.
char* sovrel_MakeLinkTargetURL(const char16_t* target, const char16_t* productId,
                               const char16_t* version, const char16_t* parameter,
                               const char16_t* language, const char16_t* extra);
// The same with the product's stored facts.
char* sovrel_MakeLinkTargetURLFromTarget(const char16_t* target, const char16_t* extra);

void sovrel_FreeWideString(char16_t* text);
void sovrel_FreeString(char* text);

// Events and content windows: this library raises no events and shows no content.
int32_t sovrel_ex_AddEventListener(SovrelEventCallback callback, void* context);
char16_t* sovrel_ex_GetEventType(void* event);
void* sovrel_ex_InitializeContentWindow(SovrelWindow parent);
int32_t sovrel_ex_AddContentWindowEventListener(void* window, SovrelEventCallback callback,
                                                void* context);
int32_t sovrel_ex_UpdateContentWindow(void* window);
void sovrel_ex_FreeContentWindow(void* window);
}
