// The shared coroutine, channel and select generators, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/coroutines.tpp"

TOVIK_GEN_COROUTINES(a64::原生a64后端)
