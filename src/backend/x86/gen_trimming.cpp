// The shared trimming and generation queue, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "backend/gen/trimming.tpp"

TOVIK_GEN_TRIMMING(x86::原生x86后端)
