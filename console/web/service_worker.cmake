# Writes the page's service worker (TEMPLATE into OUT) for the files of the
# site (FILES, a list, in the folder SITE): the build's name is a hash of their
# bytes, so the worker changes whenever any of them does, and the browser
# takes it as a new one.
set(sums "")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND sums "${sum}  ${f}\n")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING ${build} 0 16 KOROLEVSTVO_BUILD)
list(JOIN FILES " " KOROLEVSTVO_FILES)
configure_file(${TEMPLATE} ${OUT} @ONLY)
