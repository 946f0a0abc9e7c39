#pragma once
// The database engine, loaded on its first use rather than with the
// program: the engine and the encryption library it brings take as long to
// load as a fifth of the window's start, and their first user is the
// opening on a worker thread, beside the window being built. Every call into
// the engine goes through Engine().

#include <sqlcipher/sqlite3.h>

#define TORVO_ENGINE_FUNCTIONS(X)                                                                  \
    X(open_v2)                                                                                     \
    X(key)                                                                                         \
    X(rekey)                                                                                       \
    X(close_v2)                                                                                    \
    X(busy_timeout)                                                                                \
    X(exec)                                                                                        \
    X(errmsg)                                                                                      \
    X(extended_errcode)                                                                            \
    X(changes)                                                                                     \
    X(prepare_v2)                                                                                  \
    X(bind_parameter_count)                                                                        \
    X(bind_null)                                                                                   \
    X(bind_int64)                                                                                  \
    X(bind_double)                                                                                 \
    X(bind_blob64)                                                                                 \
    X(bind_text64)                                                                                 \
    X(step)                                                                                        \
    X(reset)                                                                                       \
    X(finalize)                                                                                    \
    X(column_count)                                                                                \
    X(column_name)                                                                                 \
    X(column_type)                                                                                 \
    X(column_double)                                                                               \
    X(column_int64)                                                                                \
    X(column_text)                                                                                 \
    X(column_bytes)                                                                                \
    X(column_blob)

// The engine's functions this program calls, each named as the engine
// names it without the "sqlite3_" in front.
struct EngineFunctions {
#define TORVO_ENGINE_MEMBER(name) decltype(&::sqlite3_##name) name = nullptr;
    TORVO_ENGINE_FUNCTIONS(TORVO_ENGINE_MEMBER)
#undef TORVO_ENGINE_MEMBER
};

// Loads the engine once, on whichever thread asks first; false when it
// cannot be loaded or lacks a function (no file opens then).
bool LoadEngine();
// The engine's functions; only once LoadEngine() returned true, which every
// open connection and statement implies.
const EngineFunctions& Engine();
// Another function of the engine's library or of the libraries it brings
// (its encryption library); null when there is none or no engine.
void* EngineSymbol(const char* name);
