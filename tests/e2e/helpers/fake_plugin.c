/* A Pepper module that the engine can register under the plug-in paths the client passes (so that
   pages list its MIME type) and instantiate for an <embed>. It draws nothing; each instance it
   is given leaves a file NAME-PID-INSTANCE in the directory PARVEX_FAKE_PLUGIN_MARKERS names,
   so that a test sees that the plug-in got its instance and in which process. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

/* The few Pepper types this needs, as ppapi/c declares them. */
typedef int32_t PP_Instance;
typedef int32_t PP_Resource;
typedef int32_t PP_Module;
typedef enum { PP_FALSE = 0, PP_TRUE = 1 } PP_Bool;
typedef const void *(*PPB_GetInterface)(const char *name);

struct PPP_Instance_1_1 {
    PP_Bool (*DidCreate)(PP_Instance instance, uint32_t argc, const char *argn[],
                         const char *argv[]);
    void (*DidDestroy)(PP_Instance instance);
    void (*DidChangeView)(PP_Instance instance, PP_Resource view);
    void (*DidChangeFocus)(PP_Instance instance, PP_Bool has_focus);
    PP_Bool (*HandleDocumentLoad)(PP_Instance instance, PP_Resource url_loader);
};

EXPORT const char parvex_fake_plugin[] = FAKE_PLUGIN_NAME;

static void leave_marker(PP_Instance instance)
{
    const char *directory = getenv("PARVEX_FAKE_PLUGIN_MARKERS");
    if (!directory || !*directory)
        return;
    char path[4096];
    snprintf(path, sizeof path, "%s/%s-%ld-%ld", directory, FAKE_PLUGIN_NAME, (long)getpid(),
             (long)instance);
    FILE *marker = fopen(path, "w");
    if (marker)
        fclose(marker);
}

static PP_Bool did_create(PP_Instance instance, uint32_t argc, const char *argn[],
                          const char *argv[])
{
    (void)argc;
    (void)argn;
    (void)argv;
    leave_marker(instance);
    return PP_TRUE;
}

static void did_destroy(PP_Instance instance) { (void)instance; }

static void did_change_view(PP_Instance instance, PP_Resource view)
{
    (void)instance;
    (void)view;
}

static void did_change_focus(PP_Instance instance, PP_Bool has_focus)
{
    (void)instance;
    (void)has_focus;
}

static PP_Bool handle_document_load(PP_Instance instance, PP_Resource url_loader)
{
    (void)instance;
    (void)url_loader;
    return PP_FALSE;
}

static const struct PPP_Instance_1_1 instance_interface = {
    did_create, did_destroy, did_change_view, did_change_focus, handle_document_load,
};

EXPORT int32_t PPP_InitializeModule(PP_Module module, PPB_GetInterface browser_interface)
{
    (void)module;
    (void)browser_interface;
    return 0;
}

EXPORT const void *PPP_GetInterface(const char *name)
{
    if (strcmp(name, "PPP_Instance;1.1") == 0)
        return &instance_interface;
    return 0;
}

EXPORT void PPP_ShutdownModule(void) {}
