// The shared coroutine primitives, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/coroutine_primitives.tpp"

TOVIK_GEN_COROUTINE_PRIMITIVES(a64::原生a64后端)
