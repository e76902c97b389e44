// The shared struct, class and interface generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/structs.tpp"

TOVIK_GEN_STRUCTS(x86::原生x86后端)
