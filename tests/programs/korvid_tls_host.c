/* A C host that links no korvid: loads every module named on its command
 * line with dlopen(RTLD_NOW | RTLD_LOCAL), as a plugin host does, then calls
 * each loaded one's korvidTlsModuleRun on a thread of its own, all at once.
 * Prints a line a module, in order, "ok", "refused: <dlerror>" or
 * "failed: <code>", and exits 0 when every module was ok. */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*Run)(void);

typedef struct {
    char* refusal;
    Run run;
    pthread_t thread;
    int started;
    int result;
} Module;

static void* runOnThread(void* module) {
    Module* of = module;
    of->result = of->run();
    return NULL;
}

int main(int argc, char** argv) {
    Module* modules = calloc((size_t)argc, sizeof(Module));
    if (modules == NULL)
        return 2;
    for (int at = 1; at < argc; ++at) {
        void* handle = dlopen(argv[at], RTLD_NOW | RTLD_LOCAL);
        if (handle == NULL) {
            modules[at].refusal = strdup(dlerror());
            continue;
        }
        modules[at].run = (Run)dlsym(handle, "korvidTlsModuleRun");
        if (modules[at].run == NULL)
            modules[at].refusal = strdup("no korvidTlsModuleRun");
    }
    for (int at = 1; at < argc; ++at)
        if (modules[at].run != NULL)
            modules[at].started = pthread_create(&modules[at].thread, NULL, runOnThread, &modules[at]) == 0;
    int faults = 0;
    for (int at = 1; at < argc; ++at) {
        if (modules[at].started)
            pthread_join(modules[at].thread, NULL);
        if (modules[at].refusal != NULL)
            printf("refused: %s\n", modules[at].refusal);
        else if (!modules[at].started)
            printf("failed: no thread\n");
        else if (modules[at].result != 0)
            printf("failed: %d\n", modules[at].result);
        else {
            printf("ok\n");
            continue;
        }
        ++faults;
    }
    for (int at = 1; at < argc; ++at)
        free(modules[at].refusal);
    free(modules);
    return faults == 0 ? 0 : 1;
}
