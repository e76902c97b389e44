// The shared expression dispatcher, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/expr.tpp"

TOVIK_GEN_EXPR(x86::原生x86后端)
