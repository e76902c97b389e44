// The shared closures family, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/closures.tpp"

TOVIK_GEN_CLOSURES(x86::原生x86后端)
