// The shared program generation pipeline, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/pipeline.tpp"

TOVIK_GEN_PIPELINE(a64::原生a64后端)
