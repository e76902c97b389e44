// The shared module globals and named bindings, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/backend.tpp"

TOVIK_GEN_BACKEND(a64::原生a64后端)
