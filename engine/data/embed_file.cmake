# Turns a data file into a C++ source that defines it as a byte array.
# Usage: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the array into lines of 32 bytes.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
	"// Generated from ${INPUT}; do not edit.\n"
	"#include <cstddef>\n\n"
	"namespace godot::internal {\n\n"
	"extern const unsigned char ${SYMBOL}[] = {\n${bytes}0x00\n};\n"
	"extern const size_t ${SYMBOL}_size = ${size};\n\n"
	"} // namespace godot::internal\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
