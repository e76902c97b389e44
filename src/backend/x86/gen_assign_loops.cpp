// The shared assignment and loop generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/assign_loops.tpp"

TOVIK_GEN_ASSIGN_LOOPS(x86::原生x86后端)
