// The shared static-check hooks, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/static_checks.tpp"

TOVIK_GEN_STATIC_CHECKS(x86::原生x86后端)
