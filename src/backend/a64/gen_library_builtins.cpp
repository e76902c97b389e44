// The shared library builtin generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/library_builtins.tpp"

TOVIK_GEN_LIBRARY_BUILTINS(a64::原生a64后端)
