# Turns a binary file into a C++ source holding its bytes: cmake -DIN=... -DOUT=... -DNAME=...
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#include \"resources/embedded.h\"\nnamespace vortan::resources {\nnamespace {\nconst unsigned char bytes[] = {\n${bytes}\n};\n}\nextern const Embedded ${NAME} = {bytes, sizeof bytes};\n}\n")
