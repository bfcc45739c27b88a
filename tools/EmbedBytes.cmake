# Writes a file's bytes into a C++ source as Engine::<NAMESPACE>::Bytes and ::Size:
# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAMESPACE=<name> -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n        " bytes "${bytes}")
if(size EQUAL 0)
  set(bytes "0")
  set(count 1)
else()
  set(count ${size})
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include <cstddef>
#include <cstdint>

namespace Engine::${NAMESPACE}
{
    extern const std::uint8_t Bytes[];
    extern const std::size_t Size;
    const std::uint8_t Bytes[${count}] = {
        ${bytes}};
    const std::size_t Size = ${size};
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
