# The store packer: a host tool that turns the files listed for a store into generated C++
# data already in the stored-bytes form (see VelmoranPacker.cpp).
add_executable(velmoran_packer
  "${CMAKE_CURRENT_LIST_DIR}/VelmoranPacker.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../RessourceStore.cpp")
target_link_libraries(velmoran_packer PRIVATE platform_core ZLIB::ZLIB)

# velmoran_pack_ressources(<target> <symbol> ITEMS [<mode>] [AS <item name>] <file> ...)
# Adds <symbol>.cpp/.h to <target>: "std::span<const TPackedItemImage> <symbol>()" answers the
# embedded items for TRessourceStore::LoadFromImage. A mode (smStore, smZipLow, smZipMed,
# smZipMax; default smZipMax) applies to the files after it; AS renames the next file.
function(velmoran_pack_ressources target symbol)
  cmake_parse_arguments(ARG "" "" "ITEMS" ${ARGN})
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/packed")
  set(args)
  set(deps)
  set(expect_name FALSE)
  foreach(entry IN LISTS ARG_ITEMS)
    if(expect_name)
      list(APPEND args --name "${entry}")
      set(expect_name FALSE)
    elseif(entry MATCHES "^sm(Store|ZipLow|ZipMed|ZipMax)$")
      list(APPEND args --mode "${entry}")
    elseif(entry STREQUAL "AS")
      set(expect_name TRUE)
    else()
      if(NOT entry MATCHES "^\\$<" AND NOT IS_ABSOLUTE "${entry}")
        set(entry "${CMAKE_CURRENT_SOURCE_DIR}/${entry}")
      endif()
      list(APPEND args "${entry}")
      list(APPEND deps "${entry}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${out_dir}/${symbol}.cpp" "${out_dir}/${symbol}.h"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND velmoran_packer --symbol "${symbol}" --cpp "${out_dir}/${symbol}.cpp"
            --header "${out_dir}/${symbol}.h" ${args}
    DEPENDS velmoran_packer ${deps}
    COMMENT "Packing store ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out_dir}/${symbol}.cpp" "${out_dir}/${symbol}.h")
  target_include_directories(${target} PRIVATE "${out_dir}")
endfunction()
