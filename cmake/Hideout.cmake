# hideout_link_whole(target lib...): links the libraries whole into an executable, so that every
# component type's registration (a static initialiser) is kept even when no code names the type.
function(hideout_link_whole target)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
