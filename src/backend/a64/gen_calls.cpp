// The shared call dispatch generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/calls.tpp"

TOVIK_GEN_CALLS(a64::原生a64后端)
