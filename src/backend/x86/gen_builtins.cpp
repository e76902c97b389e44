// The shared builtin dispatcher, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/builtins.tpp"

TOVIK_GEN_BUILTINS(x86::原生x86后端)
