// The shared statement generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/stmt.tpp"

TOVIK_GEN_STMT(x86::原生x86后端)
