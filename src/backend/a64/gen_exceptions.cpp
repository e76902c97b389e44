// The shared exception generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/exceptions.tpp"

TOVIK_GEN_EXCEPTIONS(a64::原生a64后端)
