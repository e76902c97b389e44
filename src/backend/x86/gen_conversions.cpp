// The shared template and conversion generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/conversions.tpp"

TOVIK_GEN_CONVERSIONS(x86::原生x86后端)
