// The shared spread-start generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/go_spread.tpp"

TOVIK_GEN_GO_SPREAD(x86::原生x86后端)
