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

# hideout_game_library(target): marks a library of the game (runtime/, match/, characters/,
# progression/, screens/, services/, app/ support) so that the executables and the tests link it.
# Game libraries may call each other freely: they are linked whole, together, at the end.
function(hideout_game_library target)
  set_property(GLOBAL APPEND PROPERTY HIDEOUT_GAME_LIBS ${target})
endfunction()

# hideout_link_game(target): links every engine library and every game library whole. Call it from
# app/, tests/ and bench/ (processed after the game folders, so the list is complete).
function(hideout_link_game target)
  set(libs)
  foreach(lib engine_core engine_prefs engine_physics engine_navigation engine_animation engine_camera
              engine_scene_physics engine_scene_navigation engine_scene_render engine_scene_animation
              engine_tween engine_audio engine_ui engine_render engine_image engine_window engine_window_headless engine_minimap engine_services)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  get_property(game GLOBAL PROPERTY HIDEOUT_GAME_LIBS)
  hideout_link_whole(${target} ${libs} ${game})
endfunction()
