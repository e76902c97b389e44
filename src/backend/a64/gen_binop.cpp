// The shared binary-operator generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/binop.tpp"

TOVIK_GEN_BINOP(a64::原生a64后端)
