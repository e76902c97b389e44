// The shared builtin dispatcher, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/builtins.tpp"

TOVIK_GEN_BUILTINS(a64::原生a64后端)
