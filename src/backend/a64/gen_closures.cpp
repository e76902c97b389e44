// The shared closures family, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/closures.tpp"

TOVIK_GEN_CLOSURES(a64::原生a64后端)
