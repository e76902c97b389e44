// The shared struct, class and interface generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/structs.tpp"

TOVIK_GEN_STRUCTS(a64::原生a64后端)
