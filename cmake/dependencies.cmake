# Native builds use Debian's -dev packages. Windows builds use a copy installed for the toolchain
# if there is one, and otherwise what tools/build-windows-libraries has put into build/deps.

function(import_library target library header)
    find_library(${library}_LIBRARY ${library} REQUIRED)
    find_path(${library}_INCLUDE_DIR ${header} REQUIRED)
    add_library(${target} UNKNOWN IMPORTED)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION ${${library}_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${${library}_INCLUDE_DIR})
endfunction()

find_package(JPEG REQUIRED)
import_library(yuv::yuv yuv libyuv.h)
import_library(hwy::hwy hwy hwy/highway.h)

# Eigen is headers only, so the machine's copy serves every target.
find_path(EIGEN_INCLUDE_DIR Eigen/Core PATHS /usr/include /usr/local/include PATH_SUFFIXES eigen3
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(Eigen3::Eigen INTERFACE IMPORTED)
set_target_properties(Eigen3::Eigen PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${EIGEN_INCLUDE_DIR})
