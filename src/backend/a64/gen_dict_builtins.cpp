// The shared dictionary builtin generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/dict_builtins.tpp"

TOVIK_GEN_DICT_BUILTINS(a64::原生a64后端)
