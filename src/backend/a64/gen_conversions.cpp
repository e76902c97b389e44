// The shared template and conversion generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/conversions.tpp"

TOVIK_GEN_CONVERSIONS(a64::原生a64后端)
