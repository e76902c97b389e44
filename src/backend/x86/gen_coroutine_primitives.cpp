// The shared coroutine primitives, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/coroutine_primitives.tpp"

TOVIK_GEN_COROUTINE_PRIMITIVES(x86::原生x86后端)
