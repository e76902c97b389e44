// The shared coroutine, channel and select generators, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/coroutines.tpp"

TOVIK_GEN_COROUTINES(x86::原生x86后端)
