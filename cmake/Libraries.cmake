find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Platform REQUIRED IMPORTED_TARGET
    bullet epoxy icu-i18n icu-uc libcurl libpng openal openssl sdl2 SDL2_image SDL2_ttf)

# What only the engine layer may include.
add_library(karvo_platform INTERFACE)
target_link_libraries(karvo_platform INTERFACE PkgConfig::Platform nlohmann_json::nlohmann_json Boost::headers)

# What all code builds with.
add_library(karvo_common INTERFACE)
target_include_directories(karvo_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(karvo_common INTERFACE fmt::fmt glm::glm)
