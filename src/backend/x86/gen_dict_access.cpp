// The shared dictionary access generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/dict_access.tpp"

TOVIK_GEN_DICT_ACCESS(x86::原生x86后端)
