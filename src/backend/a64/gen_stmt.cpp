// The shared statement generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/stmt.tpp"

TOVIK_GEN_STMT(a64::原生a64后端)
