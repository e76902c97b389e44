// The shared pointer-store generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/pointers.tpp"

TOVIK_GEN_POINTERS(x86::原生x86后端)
