// The shared dictionary access generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/dict_access.tpp"

TOVIK_GEN_DICT_ACCESS(a64::原生a64后端)
