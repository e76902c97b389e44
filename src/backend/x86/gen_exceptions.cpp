// The shared exception generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/exceptions.tpp"

TOVIK_GEN_EXCEPTIONS(x86::原生x86后端)
