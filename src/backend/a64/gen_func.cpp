// The shared function generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/func.tpp"

TOVIK_GEN_FUNC(a64::原生a64后端)
