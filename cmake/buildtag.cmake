# Writes the build identity: a hash over the compiler's sources and embedded
# texts (paths relative to the source tree, so every checkout of the same
# tree gets the same identity).
#   cmake -DSRC=<source dir> -DLIST=<file list> -DOUT=<generated .cpp> -P buildtag.cmake
file(STRINGS "${LIST}" files ENCODING UTF-8)
set(all "")
foreach(f IN LISTS files)
  file(SHA256 "${f}" h)
  file(RELATIVE_PATH rel "${SRC}" "${f}")
  string(APPEND all "${rel} ${h}\n")
endforeach()
string(SHA256 tag "${all}")
string(SUBSTRING "${tag}" 0 16 tag)
file(WRITE "${OUT}" "// Generated: the identity of this compiler build.\n#include <string_view>\nstd::string_view 编译器构建标识() { return \"${tag}\"; }\n")
