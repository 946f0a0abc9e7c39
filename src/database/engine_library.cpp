/*
 * Opens the engine library once and resolves every listed function from it. LoadEngine, Engine and
 * EngineSymbol all read that one shared result, so whichever is called first, on any thread, does
 * the loading.
 */
#include "engine_library.h"

#include <dlfcn.h>

namespace {

struct LoadedEngine {
    void* handle = nullptr;
    EngineFunctions functions;
    bool complete = false;
};

const LoadedEngine& Loaded() {
    // A function-local static is initialised once even when threads race, so dlopen runs only
    // once.
    static const LoadedEngine loaded = [] {
        LoadedEngine engine;
        // Bound at once: the loading thread pays for it, not the first
        // statement on the window's thread.
        engine.handle = dlopen(TORVO_ENGINE_SONAME, RTLD_NOW | RTLD_LOCAL);
        // When the library does not load, every function stays null and complete stays false.
        if (!engine.handle)
            return engine;
        bool complete = true;
// Each name is looked up with the sqlite3_ prefix. One missing function makes complete false,
// while the others are still filled in.
#define TORVO_ENGINE_TAKE(name)                                                                    \
    engine.functions.name =                                                                        \
        reinterpret_cast<decltype(&::sqlite3_##name)>(dlsym(engine.handle, "sqlite3_" #name));     \
    complete = complete && engine.functions.name;
        TORVO_ENGINE_FUNCTIONS(TORVO_ENGINE_TAKE)
#undef TORVO_ENGINE_TAKE
        engine.complete = complete;
        return engine;
    }();
    return loaded;
}

} // namespace

bool LoadEngine() {
    return Loaded().complete;
}

const EngineFunctions& Engine() {
    return Loaded().functions;
}

void* EngineSymbol(const char* name) {
    const LoadedEngine& engine = Loaded();
    return engine.handle ? dlsym(engine.handle, name) : nullptr;
}
