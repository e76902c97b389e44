// The shared foreign-call generator, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/ffi.tpp"

TOVIK_GEN_FFI(a64::原生a64后端)
