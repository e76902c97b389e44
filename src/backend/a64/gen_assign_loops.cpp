// The shared assignment and loop generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/assign_loops.tpp"

TOVIK_GEN_ASSIGN_LOOPS(a64::原生a64后端)
