// The shared condition-jump generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/numeric.tpp"

TOVIK_GEN_NUMERIC(a64::原生a64后端)
