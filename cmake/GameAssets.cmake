# The game's files (assets/images, assets/music, assets/sounds, committed; tools/make-assets
# makes them) are copied beside an executable, with the "manifest" the program's asset library
# reads there (app::DefaultAssetLibrary). The manifest is written from the copied files, so no
# list is kept by hand: the serializer's text of one array holding, per file, an anonymous
# object with "id" and "path" (both the relative path, "assets/images/asbak.png") and "type"
# ("IMAGE", "MUSIC" or "SOUND", after the folder).
set(VORUDA_GAME_ASSET_FOLDERS "images|IMAGE" "music|MUSIC" "sounds|SOUND")

# voruda_game_assets(<target> <folder>): a target, built by default, that keeps <folder>/assets
# and <folder>/manifest up to date.
function(voruda_game_assets target folder)
  set(outputs "")
  set(records "")
  foreach(entry IN LISTS VORUDA_GAME_ASSET_FOLDERS)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 sub)
    list(GET parts 1 type)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${sub}/*)
    list(SORT files)
    foreach(from IN LISTS files)
      get_filename_component(name ${from} NAME)
      set(rel assets/${sub}/${name})
      add_custom_command(
        OUTPUT ${folder}/${rel}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${folder}/${rel}
        DEPENDS ${from}
        VERBATIM)
      list(APPEND outputs ${folder}/${rel})
      list(APPEND records "${rel}|${type}")
    endforeach()
  endforeach()
  string(REPLACE ";" "," records "${records}")
  add_custom_command(
    OUTPUT ${folder}/manifest
    COMMAND ${CMAKE_COMMAND} -DRECORDS=${records} -DOUTPUT=${folder}/manifest
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteManifest.cmake
    DEPENDS ${outputs} ${CMAKE_SOURCE_DIR}/cmake/WriteManifest.cmake
    COMMENT "Writing the asset manifest in ${folder}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs} ${folder}/manifest)
endfunction()
