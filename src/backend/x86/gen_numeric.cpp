// The shared condition-jump generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/numeric.tpp"

TOVIK_GEN_NUMERIC(x86::原生x86后端)
