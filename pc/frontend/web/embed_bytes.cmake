# Helpers of the scripts that build files into the program as byte arrays (server/embed.cmake,
# tls/embed.cmake).

# The file as "const unsigned char <name>[] = {0x.., ...<tail>};" in <decl>, its size in <bytes>.
function(ink_byte_array file name tail decl bytes)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR size "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set(${decl} "const unsigned char ${name}[] = {${hex}${tail}};\n" PARENT_SCOPE)
  set(${bytes} ${size} PARENT_SCOPE)
endfunction()

# Writes the text in the variable text_var to out only when it differs, so that nothing is
# rebuilt for nothing.
function(ink_write_if_different out text_var)
  file(WRITE ${out}.tmp "${${text_var}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${out}.tmp ${out})
  file(REMOVE ${out}.tmp)
endfunction()
