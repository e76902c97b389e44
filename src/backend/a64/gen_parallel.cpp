// Parallel generation, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/parallel.tpp"

TOVIK_GEN_PARALLEL(a64::原生a64后端)
