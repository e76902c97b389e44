// The shared program generation pipeline, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/pipeline.tpp"

TOVIK_GEN_PIPELINE(x86::原生x86后端)
