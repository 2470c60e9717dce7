# The designer's built-in pictures. The data module's store holds the phone pictures as 32-bit
# bitmap files, converted at build time from resources/store/*.png and packed in index order;
# the image lists, the About picture and the window icon are Qt resources.
add_executable(velmoran_storebitmap "${CMAKE_CURRENT_LIST_DIR}/artwork/StoreBitmap.cpp")
target_link_libraries(velmoran_storebitmap PRIVATE platform_gfx Qt6::Gui)

# Index order of the store: users read the pictures by index.
set(store_pictures
  TodayUp TodayDown Z208ScreenUp Z208ScreenDown MenuZn4xx MenuZn4xxMasked
  MenuMainForTester MenuMainForTester_Masked MenuFor_Tasks MenuFor_Tasks_Masked
  MenuFor_Uni MenuFor_Uni_Masked MenuFor_New MenuFor_New_Masked
  MenuFor_Favourites MenuFor_Favourites_Masked)
set(store_items smStore)
foreach(name IN LISTS store_pictures)
  set(png "${PROJECT_SOURCE_DIR}/resources/store/${name}.png")
  set(bmp "${CMAKE_CURRENT_BINARY_DIR}/store/${name}.bmp")
  add_custom_command(
    OUTPUT "${bmp}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/store"
    COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:velmoran_storebitmap> "${png}" "${bmp}"
    DEPENDS velmoran_storebitmap "${png}"
    COMMENT "Converting the store picture ${name}"
    VERBATIM)
  list(APPEND store_items "${bmp}")
endforeach()
velmoran_pack_ressources(designer SkinModuleImageStore ITEMS ${store_items})

target_sources(designer PRIVATE "${PROJECT_SOURCE_DIR}/resources/Velmoran.qrc")
