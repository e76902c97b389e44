// The shared function generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/func.tpp"

TOVIK_GEN_FUNC(x86::原生x86后端)
