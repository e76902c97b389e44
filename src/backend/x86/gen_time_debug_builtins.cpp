// The shared time and breakpoint builtins, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/time_debug_builtins.tpp"

TOVIK_GEN_TIME_DEBUG_BUILTINS(x86::原生x86后端)
