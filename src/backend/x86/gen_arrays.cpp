// The shared array generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/arrays.tpp"

TOVIK_GEN_ARRAYS(x86::原生x86后端)
