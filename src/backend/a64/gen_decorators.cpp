// The shared decorator generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/decorators.tpp"

TOVIK_GEN_DECORATORS(a64::原生a64后端)
