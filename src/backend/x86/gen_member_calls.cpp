// The shared member calls family, instantiated for this back end.
#include "backend/x86/backend.h"
#include "backend/gen/member_calls.tpp"

TOVIK_GEN_MEMBER_CALLS(x86::原生x86后端)
