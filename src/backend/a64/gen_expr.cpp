// The shared expression dispatcher, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/expr.tpp"

TOVIK_GEN_EXPR(a64::原生a64后端)
