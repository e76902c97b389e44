// The shared call dispatch generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/calls.tpp"

TOVIK_GEN_CALLS(x86::原生x86后端)
