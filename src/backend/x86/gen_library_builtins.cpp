// The shared library builtin generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/library_builtins.tpp"

TOVIK_GEN_LIBRARY_BUILTINS(x86::原生x86后端)
