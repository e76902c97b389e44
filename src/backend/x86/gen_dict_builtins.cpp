// The shared dictionary builtin generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/dict_builtins.tpp"

TOVIK_GEN_DICT_BUILTINS(x86::原生x86后端)
