// The shared foreign-call generator, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/ffi.tpp"

TOVIK_GEN_FFI(x86::原生x86后端)
