/* A Pepper module that loads and does nothing: enough for the engine to register it under the
   plug-in paths the client passes, so that pages list its MIME type. */
#include <stdint.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT const char parvex_fake_plugin[] = FAKE_PLUGIN_NAME;

EXPORT int32_t PPP_InitializeModule(int32_t module, const void *(*browser_interface)(const char *))
{
    (void)module;
    (void)browser_interface;
    return 0;
}

EXPORT const void *PPP_GetInterface(const char *name)
{
    (void)name;
    return 0;
}

EXPORT void PPP_ShutdownModule(void) {}
