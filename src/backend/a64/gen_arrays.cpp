// The shared array generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/arrays.tpp"

TOVIK_GEN_ARRAYS(a64::原生a64后端)
