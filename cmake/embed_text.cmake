# Writes a file's bytes as a C++ initializer list ("0x41,0x42,..."), to be
# included inside the braces of an unsigned char array: the text is compiled
# into the program as it is, whatever characters it holds.
#   cmake -DIN=<file> -DOUT=<file.inc> -P embed_text.cmake
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line a 32 bytes keeps the compiler's diagnostics readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp "${bytes}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
