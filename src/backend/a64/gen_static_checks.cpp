// The shared static-check hooks, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/static_checks.tpp"

TOVIK_GEN_STATIC_CHECKS(a64::原生a64后端)
