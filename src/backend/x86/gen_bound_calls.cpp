// The shared bound calls family, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/bound_calls.tpp"

TOVIK_GEN_BOUND_CALLS(x86::原生x86后端)
