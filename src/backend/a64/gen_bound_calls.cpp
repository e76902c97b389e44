// The shared bound calls family, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/bound_calls.tpp"

TOVIK_GEN_BOUND_CALLS(a64::原生a64后端)
