// The shared module globals and named bindings, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/backend.tpp"

TOVIK_GEN_BACKEND(x86::原生x86后端)
