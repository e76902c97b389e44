// Parallel generation, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/parallel.tpp"

TOVIK_GEN_PARALLEL(x86::原生x86后端)
