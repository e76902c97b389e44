// The shared decorator generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/decorators.tpp"

TOVIK_GEN_DECORATORS(x86::原生x86后端)
