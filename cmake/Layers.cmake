# Headers by layer. Every include is rooted at src/ ("core/data/..."), so one include
# directory of src/ would let any file include any header. Instead a layer's library gets an
# include root of its own in the build tree that holds only its folder (a symbolic link to
# it), and passes that root on to what links it. A source file then sees the headers of its
# own layer and of the layers its library links, and an include against the direction does
# not compile.
function(crackdepth_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/layer_headers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
