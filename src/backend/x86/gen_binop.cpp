// The shared binary-operator generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/binop.tpp"

TOVIK_GEN_BINOP(x86::原生x86后端)
