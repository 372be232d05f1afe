# Writes a C++ source that holds a file's bytes, for pictures the program carries inside itself.
# cmake -DINPUT=file -DOUTPUT=source.cpp -DNAME=symbol -DNAMESPACE=ns -P EmbedFile.cmake
# The source defines NAMESPACE::NAME (const unsigned char[]) and NAMESPACE::NAME_size.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n\n"
     "namespace ${NAMESPACE} {\n\nextern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
     "extern const std::size_t ${NAME}_size = ${size};\n\n}  // namespace ${NAMESPACE}\n")
