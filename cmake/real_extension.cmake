# Builds src/ as a real GDExtension against a godot-cpp 4.2 checkout (GODOT_CPP_PATH), for the
# platform CMake targets: the Windows x86-64 and macOS x86-64 deliverables (and a real Linux build).
# Included by the top-level CMakeLists.txt instead of the engine stand-in and the tests.
#
#   Windows (Visual Studio 2022, x64):
#     cmake -S . -B build-windows -G "Visual Studio 17 2022" -A x64 -DGODOT_CPP_PATH=C:/src/godot-cpp
#     cmake --build build-windows --config Release
#   macOS (x86-64, also from an Apple Silicon machine):
#     cmake -S . -B build-macos -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_OSX_ARCHITECTURES=x86_64 \
#           -DGODOT_CPP_PATH=$HOME/src/godot-cpp
#     cmake --build build-macos
#
# Results:
#   bin/windows/libquorl-mcp-plugin-godot.windows.template_release.x86_64.dll
#   bin/macos/libquorl-mcp-plugin-godot.macos.template_release.framework (QUORL_MACOS_FRAMEWORK=ON, the default)
#   bin/macos/libquorl-mcp-plugin-godot.macos.template_release.dylib     (QUORL_MACOS_FRAMEWORK=OFF)
#   bin/linux/libquorl-mcp-plugin-godot.linux.template_release.x86_64.so (a real Linux build)
# The names match [libraries] in demo/addons/quorl_mcp/quorl_mcp.gdextension.

if(NOT EXISTS "${GODOT_CPP_PATH}/CMakeLists.txt" OR NOT EXISTS "${GODOT_CPP_PATH}/gdextension/gdextension_interface.h")
	message(FATAL_ERROR "GODOT_CPP_PATH (${GODOT_CPP_PATH}) is not a godot-cpp checkout: use the 4.2 branch of godot-cpp.")
endif()

# A template_release build unless a build type is asked for. godot-cpp 4.2's CMakeLists reads
# CMAKE_BUILD_TYPE to choose its own flags and, when it is empty, takes Debug (/MDd with MSVC, hot
# reload on), even under a multi-config generator such as Visual Studio or Xcode. So it is set here,
# before its add_subdirectory, for those generators too (where CMake itself ignores it).
if(CMAKE_CONFIGURATION_TYPES)
	if(NOT CMAKE_BUILD_TYPE)
		set(CMAKE_BUILD_TYPE Release)
	endif()
elseif("$CACHE{CMAKE_BUILD_TYPE}" STREQUAL "")
	set(CMAKE_BUILD_TYPE Release)
endif()

if(APPLE)
	if(NOT CMAKE_OSX_ARCHITECTURES STREQUAL "x86_64")
		message(WARNING "The macOS deliverable is x86-64: configure with -DCMAKE_OSX_ARCHITECTURES=x86_64.")
	endif()
	if(NOT CMAKE_OSX_DEPLOYMENT_TARGET)
		set(CMAKE_OSX_DEPLOYMENT_TARGET "10.13")
	endif()
endif()

# Hidden by default, as in godot-cpp's own builds: only the entry symbol is exported (GDE_EXPORT).
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# One self-contained DLL on Windows: the C++ runtime linked statically into godot-cpp and the library
# alike (set before godot-cpp's targets exist so that both get it).
if(MSVC AND NOT DEFINED CMAKE_MSVC_RUNTIME_LIBRARY)
	set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

# The engine API the bindings are generated from: GODOT_CPP_PATH's gdextension/extension_api.json,
# or GODOT_CUSTOM_API_FILE (godot-cpp's own option). godot-cpp refuses to load in an engine whose
# version is below the API's, so release builds use Godot 4.2.0's API (godot-cpp's tag
# godot-4.2-stable carries it) and then load in every 4.2.x.
set(GODOT_CUSTOM_API_FILE "" CACHE FILEPATH "extension_api.json to build against (default: the one in GODOT_CPP_PATH)")
if(GODOT_CUSTOM_API_FILE)
	set(QUORL_API_FILE "${GODOT_CUSTOM_API_FILE}")
else()
	set(QUORL_API_FILE "${GODOT_CPP_PATH}/gdextension/extension_api.json")
endif()
if(NOT EXISTS "${QUORL_API_FILE}")
	message(FATAL_ERROR "No engine API file at ${QUORL_API_FILE}: set GODOT_CUSTOM_API_FILE to an extension_api.json.")
endif()
file(READ "${QUORL_API_FILE}" QUORL_API_HEADER LIMIT 400)
string(REGEX MATCH "\"version_major\": *([0-9]+).*\"version_minor\": *([0-9]+).*\"version_patch\": *([0-9]+)" QUORL_API_MATCH "${QUORL_API_HEADER}")
if(QUORL_API_MATCH)
	set(QUORL_API_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
else()
	set(QUORL_API_VERSION "unknown")
endif()

add_subdirectory("${GODOT_CPP_PATH}" "${CMAKE_BINARY_DIR}/godot-cpp" EXCLUDE_FROM_ALL)

# godot-cpp 4.2 (target godot-cpp, no platform or target options) appends /MD (/MDd in Debug) to its
# own COMPILE_FLAGS; left there, it would clash with the static runtime above (LNK2038). Removed,
# both targets take CMAKE_MSVC_RUNTIME_LIBRARY.
if(MSVC)
	get_target_property(QUORL_GODOT_CPP_FLAGS godot-cpp COMPILE_FLAGS)
	if(QUORL_GODOT_CPP_FLAGS)
		string(REGEX REPLACE "(^| )/MDd?( |$)" " " QUORL_GODOT_CPP_FLAGS "${QUORL_GODOT_CPP_FLAGS}")
		set_target_properties(godot-cpp PROPERTIES COMPILE_FLAGS "${QUORL_GODOT_CPP_FLAGS}")
	endif()
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
	set(QUORL_PLATFORM windows)
	set(QUORL_LIBRARY_NAME "libquorl-mcp-plugin-godot.windows.template_release.x86_64")
elseif(APPLE)
	set(QUORL_PLATFORM macos)
	set(QUORL_LIBRARY_NAME "libquorl-mcp-plugin-godot.macos.template_release")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	set(QUORL_PLATFORM linux)
	set(QUORL_LIBRARY_NAME "libquorl-mcp-plugin-godot.linux.template_release.x86_64")
else()
	message(FATAL_ERROR "No GDExtension layout for ${CMAKE_SYSTEM_NAME}: build for Windows, macOS or Linux.")
endif()
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
	message(FATAL_ERROR "The deliverables are 64-bit: use an x86-64 (x64) toolchain.")
endif()

# Every .cpp of src/ and of its folders by area; includes name a header by its path from src/, the one include folder.
file(GLOB_RECURSE QUORL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp")

option(QUORL_MACOS_FRAMEWORK "On macOS, build the library as a .framework bundle (as godot-cpp projects ship it)" ON)

add_library(quorl_mcp_plugin SHARED ${QUORL_SOURCES})
target_include_directories(quorl_mcp_plugin PRIVATE "${CMAKE_SOURCE_DIR}/src" "${QUORL_GENERATED_DIR}")
target_link_libraries(quorl_mcp_plugin PRIVATE godot-cpp)
target_compile_features(quorl_mcp_plugin PRIVATE cxx_std_17)

# The $<1:...> wrapper keeps multi-config generators (Visual Studio, Xcode) from adding a
# per-configuration folder: the library lands directly in bin/<platform>/.
set(QUORL_OUTPUT_DIR "${QUORL_BIN_DIR}/${QUORL_PLATFORM}")
set_target_properties(quorl_mcp_plugin PROPERTIES
	OUTPUT_NAME "${QUORL_LIBRARY_NAME}"
	PREFIX ""
	RUNTIME_OUTPUT_DIRECTORY "$<1:${QUORL_OUTPUT_DIR}>"
	LIBRARY_OUTPUT_DIRECTORY "$<1:${QUORL_OUTPUT_DIR}>"
	ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")

if(MSVC)
	# godot-cpp's method binds need this with MSVC; its 4.2 target passes it on, older ones did not.
	target_compile_definitions(quorl_mcp_plugin PRIVATE TYPED_METHOD_BIND)
	target_compile_options(quorl_mcp_plugin PRIVATE /utf-8 /W3)
elseif(MINGW)
	# A symbol missing at link time fails the build here, not when Windows loads the DLL.
	target_link_options(quorl_mcp_plugin PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-undefined)
	target_compile_options(quorl_mcp_plugin PRIVATE -Wall -Wextra)
else()
	target_compile_options(quorl_mcp_plugin PRIVATE -Wall -Wextra)
endif()
# godot-cpp's headers are system headers (its GODOT_SYSTEM_HEADERS), so only src/ is judged.
if(QUORL_WARNINGS_AS_ERRORS AND NOT MSVC)
	target_compile_options(quorl_mcp_plugin PRIVATE -Werror)
endif()

if(APPLE)
	if(QUORL_MACOS_FRAMEWORK)
		set_target_properties(quorl_mcp_plugin PROPERTIES
			FRAMEWORK TRUE
			MACOSX_FRAMEWORK_IDENTIFIER "org.quorl.mcp-plugin-godot"
			MACOSX_FRAMEWORK_BUNDLE_VERSION "${QUORL_VERSION_NUMBER}"
			MACOSX_FRAMEWORK_SHORT_VERSION_STRING "${QUORL_VERSION_NUMBER}")
	else()
		set_target_properties(quorl_mcp_plugin PROPERTIES SUFFIX ".dylib")
	endif()
	set_target_properties(quorl_mcp_plugin PROPERTIES BUILD_WITH_INSTALL_NAME_DIR TRUE INSTALL_NAME_DIR "@rpath")
elseif(UNIX)
	target_link_options(quorl_mcp_plugin PRIVATE -static-libstdc++ -static-libgcc -Wl,--no-undefined)
endif()

message(STATUS "Building the GDExtension for ${QUORL_PLATFORM} against ${GODOT_CPP_PATH} (the API of Godot ${QUORL_API_VERSION}): ${QUORL_OUTPUT_DIR}/${QUORL_LIBRARY_NAME}")
