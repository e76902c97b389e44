// The shared spread-start generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/go_spread.tpp"

TOVIK_GEN_GO_SPREAD(a64::原生a64后端)
