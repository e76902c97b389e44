// The shared time and breakpoint builtins, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/time_debug_builtins.tpp"

TOVIK_GEN_TIME_DEBUG_BUILTINS(a64::原生a64后端)
