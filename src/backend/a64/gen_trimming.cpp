// The shared trimming and generation queue, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/trimming.tpp"

TOVIK_GEN_TRIMMING(a64::原生a64后端)
