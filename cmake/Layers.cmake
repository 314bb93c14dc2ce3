# Layers are object libraries, so the linker drops no file that only registers a type.

file(CONFIGURE OUTPUT precompiled.cpp CONTENT "")
add_library(karvo_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(karvo_precompiled PRIVATE karvo_common)
# Several checkouts can share one compiler cache only without a precompiled header, whose bytes name the checkout.
option(KARVO_PRECOMPILED_HEADER "Precompile the common header; OFF includes it in every file instead" ON)
if(KARVO_PRECOMPILED_HEADER)
    target_precompile_headers(karvo_precompiled PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
endif()

# Compiles every source file below the given folders into a target.
function(karvo_sources target)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        target_sources(${target} PRIVATE ${sources})
    endforeach()
    target_link_libraries(${target} PRIVATE karvo_common)
    if(KARVO_PRECOMPILED_HEADER)
        target_precompile_headers(${target} REUSE_FROM karvo_precompiled)
    else()
        target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/precompiled.h")
    endif()
endfunction()

# Puts a layer on top of those declared so far; `karvo_up_to_<name>` links it with all of them.
function(karvo_layer name)
    cmake_parse_arguments(layer "" "" "FOLDERS;LIBRARIES" ${ARGN})
    if(NOT layer_FOLDERS)
        set(layer_FOLDERS ${name})
    endif()
    set(KARVO_FOLDERS_${name} ${layer_FOLDERS} PARENT_SCOPE)
    list(TRANSFORM layer_FOLDERS PREPEND src/)

    add_library(karvo_${name} OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
    karvo_sources(karvo_${name} ${layer_FOLDERS})
    target_link_libraries(karvo_${name} PRIVATE ${layer_LIBRARIES})

    add_library(karvo_up_to_${name} INTERFACE)
    target_sources(karvo_up_to_${name} INTERFACE $<TARGET_OBJECTS:karvo_${name}>)
    target_link_libraries(karvo_up_to_${name} INTERFACE ${layer_LIBRARIES} ${KARVO_ALL_LAYERS})

    set(KARVO_LAYERS ${KARVO_LAYERS} ${name} PARENT_SCOPE)
    set(KARVO_ALL_LAYERS karvo_up_to_${name} PARENT_SCOPE)
endfunction()

# A program made of the given folders and every layer.
function(karvo_program name)
    add_executable(${name} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    karvo_sources(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ${KARVO_ALL_LAYERS})
endfunction()
