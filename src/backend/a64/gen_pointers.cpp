// The shared pointer-store generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/pointers.tpp"

TOVIK_GEN_POINTERS(a64::原生a64后端)
