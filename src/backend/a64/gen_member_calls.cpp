// The shared member calls family, instantiated for this back end.
#include "backend/a64/backend.h"
#include "backend/gen/member_calls.tpp"

TOVIK_GEN_MEMBER_CALLS(a64::原生a64后端)
